#pragma once

// What each image command does to a working phase. Each answers false when
// the phase stays as it was (its bitmaps are passed on), true when work now
// holds the result.

#include <string_view>

#include "graphics/images/image_work.h"

namespace kestrando {

// Editing.
TWork NewPhase(int x, int y, int width, int height);
bool ReducePhase(TWork& work);
bool FlipRows(TWork& work);
bool FlipColumns(TWork& work);
bool ClearPhase(TWork& work);
bool PutPhase(TWork& lower, const TWork& top, bool grow);
bool ResizeByFactor(TWork& work, long double factor);
bool ResizeTo(TWork& work, int width, int height);
bool CopyRectangle(TWork& work, int x, int y, int width, int height);
bool RotatePhase(TWork& work, long double degrees);
bool TiltPhase(TWork& work, long double degrees);

// Painting.
bool ReplaceColour(TWork& work);
bool Bevel(TWork& work, bool raised);
TWork TextPhase(std::string_view text);
bool FillRegion(TWork& work, int x, int y);
// -1 transparent, -2 inverting, 0..15 a Logo colour, else the RGB in rgb.
int PixelColour(const TWork& work, int x, int y, TColourValue& rgb);
bool DrawRectangle(TWork& work, int x, int y, int width, int height);
bool DrawEllipse(TWork& work, int x, int y, int width, int height);
bool DrawLine(TWork& work, int x, int y, int dx, int dy);

}  // namespace kestrando

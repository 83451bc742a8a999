#pragma once

// The bitmaps of one image phase inside image and project files, or as a
// single bitmap file.

#include <string_view>

#include "graphics/images/image_values.h"
#include "platform/codec/byte_streams.h"

namespace kestrando {

// Width and height of a bitmap (0 and 0 for none); whether it exists.
bool GetBitmapSize(THandle bitmap, int& width, int& height);

// A bitmap file (or the clipboard's bitmap) as a phase without mask, its
// size that of the bitmap.
bool LoadBitmapPhase(std::string_view name, TPhaseData& phase);

// The colour BMP and, when maskSize is not 0, the mask BMP at the reader's
// position; a mask of another size than the picture counts as unreadable.
// Nothing is kept on failure.
bool ReadPhaseBitmaps(TByteReader& file, TPhaseData& phase, uint64_t maskSize);

// The colour BMP and the mask BMP (when the phase has one) with the colour
// limit of maximagecolourbits; the bytes of the colour BMP, 0 on failure.
uint64_t WritePhaseBitmaps(TByteWriter& file, const TPhaseData& phase);

// The phase as one bitmap file over white, replacing the file, with the
// limit of maxbmpcolourbits; true when something was written.
bool SavePhaseBitmap(std::string_view name, const TPhaseData& phase);

// A new bitmap showing the phase as drawn over white: opaque pixels keep
// their colour, transparent ones are white, inverting ones black.
THandle PhasePictureOnWhite(const TPhaseData& phase);

// The colour limits of the Logo options.
unsigned BmpColourBits();
unsigned ImageColourBits();

}  // namespace kestrando

#pragma once

// Creation of graphics objects with a full collection and one more try when
// the first try fails: unreachable image phases may hold the bitmaps that
// are missing. Each gives 0 on failure.

#include <QImage>

#include <cstdint>
#include <span>

#include "platform/draw_context.h"
#include "platform/graphics_objects.h"

namespace kestrando {

// 1 while a failing creation may still collect; a first-try success sets it
// again, a first-try failure clears it.
extern uint8_t GdiRetryFlag;

// A bitmap of the format of dc's bitmap (mono or colour); a null dc is the
// screen, colour. The pixels start black.
THandle GcCreateCompatibleBitmap(const TDrawContext* dc, int width, int height);
// planes x bitsPerPixel of 1: mono rows padded to 16 bits, the high bit
// first, 1 white; of 32: colour rows of blue, green, red and a spare byte.
// Null bits give black.
THandle GcCreateBitmap(int width, int height, unsigned planes, unsigned bitsPerPixel, const void* bits);
// A colour bitmap holding pixels.
THandle GcCreateDIBitmap(const QImage& pixels);
// Copies pixels into the top left of the bitmap; the rows set.
int GcSetDIBits(THandle bitmap, const QImage& pixels);
// A memory context with the format of dc (null: the screen).
THandle GcCreateCompatibleDC(const TDrawContext* dc);
THandle GcCreatePen(TPenStyle style, int width, TColourValue colour);
THandle GcCreateSolidBrush(TColourValue colour);
THandle GcCreateHatchBrush(THatchStyle style, TColourValue colour);
THandle GcCreatePalette(std::span<const TPaletteEntry> entries);
// The planes are mono rows as for GcCreateBitmap.
THandle GcCreateCursor(int hotX, int hotY, int width, int height, const void* andPlane, const void* xorPlane);
// The AND plane mono, the XOR plane as GcCreateBitmap reads it.
THandle GcCreateIcon(int width, int height, unsigned planes, unsigned bitsPerPixel, const void* andPlane,
                     const void* xorPlane);

// The font asked for; when it cannot be made, or comes in another character
// set than a specific one asked for, the same font in the default character
// set. No collection.
THandle CreateFontCharset(const TLogFont& request);

// True when at most 5 percent of the graphics budget is free even after a
// full collection.
bool GdiResourcesLow();

}  // namespace kestrando

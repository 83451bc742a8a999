#pragma once

// Bitmap operations shared by the graphics code: masks, icons, masked
// pictures, resizing, copies, colours to draw with, drawing through device
// bits and button faces. The display is true colour, so palettes change no
// pixel here.

#include <array>

#include "platform/codec/byte_streams.h"
#include "platform/draw_context.h"
#include "platform/draw_types.h"

namespace kestrando {

// A mono mask of the bitmap: white where it is white, black elsewhere. The
// given bitmap is consumed; a mono bitmap is its own mask. 0 when no mask can
// be made (the bitmap is deleted all the same).
THandle MakeMaskBitmap(THandle bitmap);

// An icon of the picture's size from a colour picture and its mask.
THandle MakeIconFromBitmaps(THandle picture, THandle mask);

// A picture BMP followed by a mask BMP as an icon; 0 when either cannot be
// read.
THandle ReadIconFromFile(TByteReader& file, bool correctBmp = false);

// A picture BMP and a mask BMP composed over colour; 0 when either cannot be
// read.
THandle ReadMaskedBitmap(TByteReader& file, TColourValue colour, bool correctBmp = false);

// Replaces bitmap by one of the new size with the old picture at its top
// left, cut or extended with black; the old one is deleted. Unchanged when
// the new one cannot be made.
void ResizeBitmap(THandle& bitmap, int width, int height);

// A new bitmap holding a copy of the bitmap; the palettes change nothing.
THandle CopyBitmapWithPalettes(THandle bitmap, THandle sourcePalette = 0, THandle targetPalette = 0);

// The colour to draw with: the plain RGB.
TColourValue ColorToPaletteColor(uint8_t red, uint8_t green, uint8_t blue);

// Selects the palette into dc; the answer is the one it replaces.
THandle SelectRealizePalette(TDrawContext& dc, THandle palette);

// Copies the bitmap into dc at (x, y) with the raster operation.
void DrawBitmapViaDib(TDrawContext& dc, THandle bitmap, int x, int y, TBlitOp op);

constexpr int MaxButtonFaceSide = 255;

// Raised (face 0) and, with both, pressed (face 1) button faces around the
// pictures in faces; each face takes its picture's slot, the pictures stay
// with the caller. A width or height of 0 becomes the picture's plus 9, at
// most 255.
void MakeButtonFaces(int& width, int& height, std::array<THandle, 2>& faces, int pictureWidth, int pictureHeight,
                     bool both);

}  // namespace kestrando

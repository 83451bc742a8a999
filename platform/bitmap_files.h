#pragma once

// Bitmaps of the handle table as BMP data: read from any position of a file
// or memory, written at the writer's position, exchanged with the clipboard.

#include <QImage>

#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/codec/dib.h"
#include "platform/draw_types.h"

namespace kestrando {

TDib DibOfBitmap(const QImage& bitmap);
// A mono or colour image of the raster layer; null when it cannot be made.
QImage ImageOfDib(const TDib& dib);

// The BMP data at the reader's position as a new bitmap (mono for 1-bit
// data); 0 for data that cannot be read, sides beyond what the graphics
// budget holds, or low graphics resources. The reader stands after the
// pixels on success.
THandle ReadBmpFile(TByteReader& file, bool correctBmp = false);

// A BMP file by its program file name, or the clipboard's bitmap for the
// clipboard pseudo name; 0 when it cannot be read.
THandle LoadBitmapFile(std::string_view name, bool correctBmp = false);

// The BMP data of the bitmap with at most colourBits bits (1, 4, 8, else 24;
// a mono bitmap has 1), RLE4 when compress allows; the bytes written, 0 on
// failure.
uint64_t WriteBmpFile(TByteWriter& file, THandle bitmap, unsigned colourBits, bool compress = false);

// The bitmap as a BMP file: replacing the file (written beside it first, so a
// failure keeps the old one), or appended at its end; the bytes written. For
// the clipboard pseudo name the bitmap goes to the clipboard: 1, or 0 when
// the clipboard does not take it.
uint64_t SaveImageFile(std::string_view name, THandle bitmap, bool replace, unsigned colourBits, bool compress = false);

// Writes a new file beside name through write and puts it in the place of
// name when write succeeded; otherwise the new file is removed and name is
// left as it was.
bool ReplaceFileWith(std::string_view name, const std::function<bool(TByteWriter&)>& write);

}  // namespace kestrando

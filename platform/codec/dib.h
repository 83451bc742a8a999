#pragma once

// BMP data (the 14-byte file header, the 40-byte information header, the
// colour table and the rows, bottom row first) read into and written from
// plain pixel rows.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/codec/byte_streams.h"

namespace kestrando {

// Pixels top row first as 0x00RRGGBB; a mono picture holds only black and
// white.
struct TDib {
    int Width = 0;
    int Height = 0;
    bool Mono = false;
    std::vector<uint32_t> Pixels;

    uint32_t At(int x, int y) const { return Pixels[size_t(y) * size_t(Width) + size_t(x)]; }
};

constexpr int MaxDibSide = 32767;
constexpr size_t BmpHeadersSize = 54;

// The bytes of a row of that many bits, padded to 4 bytes.
constexpr size_t DibRowBytes(uint64_t bits) { return size_t((bits + 31) / 32 * 4); }

struct TDibReadOptions {
    // A 1-bit or 4-bit colour table of zeros becomes black and white or the
    // Logo colours.
    bool CorrectBmp = false;
    // Width x height above this is refused.
    uint64_t MaxPixels = uint64_t(MaxDibSide) * MaxDibSide;
};

// The BMP data at the reader's position: header 40, 1 plane, 1, 4, 8 or 24
// bits, uncompressed or RLE8 at 8 bits or RLE4 at 4 bits. On success the
// reader stands right after the pixels. Nothing for anything else, for sizes
// beyond the data and for sides beyond MaxDibSide.
std::optional<TDib> ReadDib(TByteReader& in, const TDibReadOptions& options = {});

struct TDibWriteOptions {
    unsigned Bits = 24;     // 1, 4, 8 or 24; a mono picture is always 1 bit
    bool Compress = false;  // RLE4 at 4 bits for more than 1000 pixels when smaller
};

// Writes the BMP data at the writer's position; the bytes written, 0 on an
// error.
uint64_t WriteDib(TByteWriter& out, const TDib& dib, const TDibWriteOptions& options = {});

// The index of the colour nearest to rgb (squared distance, the lowest index
// on ties).
uint8_t NearestColourIndex(uint32_t rgb, const uint32_t* table, size_t count);

}  // namespace kestrando

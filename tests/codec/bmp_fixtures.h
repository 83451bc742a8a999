/*
 * Builds a BMP file in memory from a set of header fields, a colour table and raw pixel data. The
 * defaults describe a 1 x 1 image at 24 bits, and a test changes just the fields it is about,
 * including to values a reader should refuse.
 */
#pragma once

// Hand-made BMP data for the codec tests.

#include <cstdint>
#include <vector>

#include "platform/codec/byte_streams.h"

namespace kestrando::test {

struct TBmpFields {
    int32_t Width = 1;
    int32_t Height = 1;
    uint16_t Planes = 1;
    uint16_t Bits = 24;
    uint32_t Compression = 0;
    uint32_t HeaderSize = 40;
    uint32_t ImageSize = 0;  // 0: the data's length
    uint32_t ColoursUsed = 0;
    std::vector<uint32_t> Table;  // 0x00RRGGBB
    std::vector<uint8_t> Data;
};

inline std::vector<uint8_t> MakeBmp(const TBmpFields& f)
{
    // The headers take 54 bytes and each table entry 4. Two colours put the data at 62. A
    // different HeaderSize changes only the field, not this layout.
    const uint32_t offset = uint32_t(54 + 4 * f.Table.size());
    std::vector<uint8_t> bytes(offset, 0);
    bytes[0] = 'B';
    bytes[1] = 'M';
    Put32(&bytes[2], offset + uint32_t(f.Data.size()));
    Put32(&bytes[10], offset);
    Put32(&bytes[14], f.HeaderSize);
    Put32(&bytes[18], uint32_t(f.Width));
    Put32(&bytes[22], uint32_t(f.Height));
    Put16(&bytes[26], f.Planes);
    Put16(&bytes[28], f.Bits);
    Put32(&bytes[30], f.Compression);
    Put32(&bytes[34], f.ImageSize ? f.ImageSize : uint32_t(f.Data.size()));
    Put32(&bytes[46], f.ColoursUsed ? f.ColoursUsed : uint32_t(f.Table.size()));
    for (size_t n = 0; n < f.Table.size(); ++n) {
        // Entries are stored blue, green, red, with the fourth byte left 0.
        bytes[54 + 4 * n] = uint8_t(f.Table[n]);
        bytes[55 + 4 * n] = uint8_t(f.Table[n] >> 8);
        bytes[56 + 4 * n] = uint8_t(f.Table[n] >> 16);
    }
    bytes.insert(bytes.end(), f.Data.begin(), f.Data.end());
    return bytes;
}

}  // namespace kestrando::test

#include <algorithm>
#include <array>
#include <optional>

#include "platform/codec/dib.h"
#include "platform/logo_colours.h"

namespace kestrando {

namespace {

constexpr uint32_t CompressionNone = 0;
constexpr uint32_t CompressionRle8 = 1;
constexpr uint32_t CompressionRle4 = 2;

uint32_t TableRgb(const uint8_t* entry) { return uint32_t(entry[2]) << 16 | uint32_t(entry[1]) << 8 | entry[0]; }

uint32_t LogoRgb(uint8_t n)
{
    const TColourValue c = LogoColourOfIndex(n);
    return uint32_t(RedOf(c)) << 16 | uint32_t(GreenOf(c)) << 8 | BlueOf(c);
}

// The standard dark colours (components 0 or 128, not all 128) as the Logo
// colours of the same pattern.
uint32_t MapDarkColour(uint32_t rgb)
{
    const uint8_t r = uint8_t(rgb >> 16), g = uint8_t(rgb >> 8), b = uint8_t(rgb);
    const auto half = [](uint8_t c) { return c == 0 || c == 128; };
    if (!half(r) || !half(g) || !half(b) || (r == 128 && g == 128 && b == 128))
        return rgb;
    return LogoRgb(uint8_t((r ? 4 : 0) | (g ? 2 : 0) | (b ? 1 : 0)));
}

uint32_t MonoOf(uint32_t rgb)
{
    const unsigned r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    return (r * 30 + g * 59 + b * 11) / 100 >= 128 ? 0xFFFFFF : 0;
}

// Run-length data into indexes, bottom row first; runs are cut at the row
// end and pixels never written keep index 0.
void DecodeRle(const std::vector<uint8_t>& data, bool rle4, int width, int height, std::vector<uint8_t>& indexes)
{
    size_t at = 0;
    int x = 0, y = 0;
    const auto put = [&](uint8_t value) {
        if (x < width && y < height)
            indexes[size_t(y) * size_t(width) + size_t(x)] = value;
        if (x < width)
            ++x;
    };
    while (at + 2 <= data.size() && y < height) {
        const uint8_t count = data[at], value = data[at + 1];
        at += 2;
        if (count != 0) {
            for (unsigned k = 0; k < count && x < width; ++k)
                put(rle4 ? uint8_t(k % 2 == 0 ? value >> 4 : value & 0x0F) : value);
            continue;
        }
        if (value == 0) {
            x = 0;
            ++y;
        } else if (value == 1) {
            return;
        } else if (value == 2) {
            if (at + 2 > data.size())
                return;
            x = std::min(width, x + data[at]);
            y = std::min(height, y + data[at + 1]);
            at += 2;
        } else {
            const size_t bytes = rle4 ? size_t(value + 1) / 2 : value;
            const size_t padded = (bytes + 1) / 2 * 2;
            for (unsigned k = 0; k < value && at + (rle4 ? k / 2 : k) < data.size(); ++k) {
                const uint8_t b = data[at + (rle4 ? k / 2 : k)];
                put(rle4 ? uint8_t(k % 2 == 0 ? b >> 4 : b & 0x0F) : b);
            }
            at += padded;
        }
    }
}

}  // namespace

std::optional<TDib> ReadDib(TByteReader& in, const TDibReadOptions& options)
{
    const uint64_t start = in.Position();
    std::array<uint8_t, BmpHeadersSize> header;
    if (!in.ReadExactly(header) || header[0] != 'B' || header[1] != 'M')
        return std::nullopt;
    const uint8_t* info = header.data() + 14;
    const uint32_t offset = Get32(header.data() + 10);
    const int32_t width = int32_t(Get32(info + 4)), height = int32_t(Get32(info + 8));
    const uint16_t planes = Get16(info + 12), bits = Get16(info + 14);
    const uint32_t compression = Get32(info + 16), imageSize = Get32(info + 20), used = Get32(info + 32);
    if (Get32(info) != 40 || planes != 1 || (bits != 1 && bits != 4 && bits != 8 && bits != 24))
        return std::nullopt;
    const bool rle = compression != CompressionNone;
    if (rle && !((compression == CompressionRle8 && bits == 8) || (compression == CompressionRle4 && bits == 4)))
        return std::nullopt;
    if (width <= 0 || height <= 0 || width > MaxDibSide || height > MaxDibSide ||
        uint64_t(width) * uint64_t(height) > options.MaxPixels)
        return std::nullopt;

    std::vector<uint32_t> table;
    if (bits < 24) {
        const uint32_t entries = 1u << bits;
        const uint32_t count = used == 0 ? entries : used;
        if (count > entries)
            return std::nullopt;
        std::vector<uint8_t> raw(size_t(count) * 4);
        if (!in.ReadExactly(raw))
            return std::nullopt;
        table.assign(entries, 0);
        for (uint32_t n = 0; n < count; ++n)
            table[n] = TableRgb(&raw[size_t(n) * 4]);
        const bool allZero = std::all_of(table.begin(), table.end(), [](uint32_t c) { return c == 0; });
        if (options.CorrectBmp && allZero && bits == 1)
            table[1] = 0xFFFFFF;
        if (options.CorrectBmp && allZero && bits == 4)
            for (uint8_t n = 0; n < 16; ++n)
                table[n] = LogoRgb(n);
        if (bits == 4)
            for (uint32_t& c : table)
                c = MapDarkColour(c);
    }

    if (!in.Seek(start + offset))
        return std::nullopt;
    const size_t rowBytes = DibRowBytes(uint64_t(width) * bits);
    const uint64_t dataSize = rle ? imageSize : uint64_t(rowBytes) * uint64_t(height);
    if (dataSize > in.Left() || (rle && dataSize == 0))
        return std::nullopt;
    std::vector<uint8_t> data(static_cast<size_t>(dataSize));
    if (!ReadHugeBlock(in, data))
        return std::nullopt;

    TDib dib;
    dib.Width = width;
    dib.Height = height;
    dib.Mono = bits == 1;
    dib.Pixels.resize(size_t(width) * size_t(height));
    const auto store = [&](int x, int fileRow, uint32_t rgb) {
        dib.Pixels[size_t(height - 1 - fileRow) * size_t(width) + size_t(x)] = dib.Mono ? MonoOf(rgb) : rgb;
    };
    if (rle) {
        std::vector<uint8_t> indexes(dib.Pixels.size(), 0);
        DecodeRle(data, compression == CompressionRle4, width, height, indexes);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                store(x, y, table[indexes[size_t(y) * size_t(width) + size_t(x)]]);
        return dib;
    }
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = data.data() + size_t(y) * rowBytes;
        for (int x = 0; x < width; ++x) {
            const size_t i = size_t(x);
            switch (bits) {
            case 1:
                store(x, y, table[(row[i / 8] >> (7 - i % 8)) & 1]);
                break;
            case 4:
                store(x, y, table[(row[i / 2] >> (i % 2 == 0 ? 4 : 0)) & 0x0F]);
                break;
            case 8:
                store(x, y, table[row[i]]);
                break;
            default:
                store(x, y, uint32_t(row[3 * i + 2]) << 16 | uint32_t(row[3 * i + 1]) << 8 | row[3 * i]);
                break;
            }
        }
    }
    return dib;
}

}  // namespace kestrando

#include <array>
#include <unordered_map>

#include "platform/codec/dib.h"
#include "platform/logo_colours.h"

namespace kestrando {

namespace {

constexpr size_t CompressAbovePixels = 1000;

std::array<uint32_t, 16> LogoRgbTable()
{
    std::array<uint32_t, 16> table{};
    for (uint8_t n = 0; n < 16; ++n) {
        const TColourValue c = LogoColourOfIndex(n);
        table[n] = uint32_t(RedOf(c)) << 16 | uint32_t(GreenOf(c)) << 8 | BlueOf(c);
    }
    return table;
}

// Indexes of the pixels, bottom row first, and the colour table they use.
struct TIndexed {
    std::vector<uint32_t> Table;
    std::vector<uint8_t> Indexes;
};

TIndexed IndexPixels(const TDib& dib, unsigned bits)
{
    TIndexed result;
    result.Indexes.resize(dib.Pixels.size());
    std::unordered_map<uint32_t, uint8_t> known;
    if (bits == 1) {
        result.Table = {0, 0xFFFFFF};
    } else {
        const auto logo = LogoRgbTable();
        result.Table.assign(logo.begin(), logo.end());
        for (uint8_t n = 16; n-- > 0;)
            known[logo[n]] = n;
    }
    size_t at = 0;
    for (int y = dib.Height - 1; y >= 0; --y)
        for (int x = 0; x < dib.Width; ++x) {
            const uint32_t rgb = dib.At(x, y) & 0xFFFFFF;
            uint8_t index;
            if (bits == 8) {
                const auto found = known.find(rgb);
                if (found != known.end()) {
                    index = found->second;
                } else if (result.Table.size() < 256) {
                    index = uint8_t(result.Table.size());
                    result.Table.push_back(rgb);
                    known[rgb] = index;
                } else {
                    index = NearestColourIndex(rgb, result.Table.data(), result.Table.size());
                }
            } else {
                index = NearestColourIndex(rgb, result.Table.data(), result.Table.size());
            }
            result.Indexes[at++] = index;
        }
    result.Table.resize(size_t(1) << bits, 0);
    return result;
}

std::vector<uint8_t> PackRows(const TDib& dib, unsigned bits, const TIndexed& indexed)
{
    const size_t rowBytes = DibRowBytes(uint64_t(dib.Width) * bits);
    std::vector<uint8_t> data(rowBytes * size_t(dib.Height), 0);
    for (int row = 0; row < dib.Height; ++row) {
        uint8_t* out = data.data() + size_t(row) * rowBytes;
        for (int x = 0; x < dib.Width; ++x) {
            const size_t i = size_t(x);
            if (bits == 24) {
                const uint32_t rgb = dib.At(x, dib.Height - 1 - row);
                out[3 * i] = uint8_t(rgb);
                out[3 * i + 1] = uint8_t(rgb >> 8);
                out[3 * i + 2] = uint8_t(rgb >> 16);
                continue;
            }
            const uint8_t index = indexed.Indexes[size_t(row) * size_t(dib.Width) + i];
            if (bits == 1)
                out[i / 8] |= uint8_t(index << (7 - i % 8));
            else if (bits == 4)
                out[i / 2] |= uint8_t(index << (i % 2 == 0 ? 4 : 0));
            else
                out[i] = index;
        }
    }
    return data;
}

// RLE4 of the indexes: runs of one colour, a line end after each row and
// the bitmap end after the last.
std::vector<uint8_t> EncodeRle4(const TDib& dib, const TIndexed& indexed)
{
    std::vector<uint8_t> data;
    for (int row = 0; row < dib.Height; ++row) {
        const uint8_t* line = indexed.Indexes.data() + size_t(row) * size_t(dib.Width);
        for (int x = 0; x < dib.Width;) {
            int run = 1;
            while (x + run < dib.Width && run < 255 && line[x + run] == line[x])
                ++run;
            data.push_back(uint8_t(run));
            data.push_back(uint8_t(line[x] << 4 | line[x]));
            x += run;
        }
        data.push_back(0);
        data.push_back(row + 1 == dib.Height ? 1 : 0);
    }
    return data;
}

}  // namespace

uint8_t NearestColourIndex(uint32_t rgb, const uint32_t* table, size_t count)
{
    uint8_t best = 0;
    uint32_t bestDistance = UINT32_MAX;
    for (size_t n = 0; n < count; ++n) {
        const int dr = int((rgb >> 16) & 0xFF) - int((table[n] >> 16) & 0xFF);
        const int dg = int((rgb >> 8) & 0xFF) - int((table[n] >> 8) & 0xFF);
        const int db = int(rgb & 0xFF) - int(table[n] & 0xFF);
        const uint32_t distance = uint32_t(dr * dr + dg * dg + db * db);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = uint8_t(n);
            if (distance == 0)  // no later entry comes nearer
                break;
        }
    }
    return best;
}

uint64_t WriteDib(TByteWriter& out, const TDib& dib, const TDibWriteOptions& options)
{
    if (dib.Width <= 0 || dib.Height <= 0 || dib.Pixels.size() != size_t(dib.Width) * size_t(dib.Height))
        return 0;
    unsigned bits = dib.Mono ? 1 : options.Bits;
    if (bits != 1 && bits != 4 && bits != 8)
        bits = 24;
    TIndexed indexed;
    if (bits != 24)
        indexed = IndexPixels(dib, bits);
    std::vector<uint8_t> data = PackRows(dib, bits, indexed);
    uint32_t compression = 0;
    if (options.Compress && bits == 4 && dib.Pixels.size() > CompressAbovePixels) {
        std::vector<uint8_t> packed = EncodeRle4(dib, indexed);
        if (packed.size() < data.size()) {
            data = std::move(packed);
            compression = 2;
        }
    }

    const uint32_t tableBytes = uint32_t(indexed.Table.size() * 4);
    const uint32_t offset = uint32_t(BmpHeadersSize) + tableBytes;
    std::vector<uint8_t> head(offset, 0);
    head[0] = 'B';
    head[1] = 'M';
    Put32(&head[2], offset + uint32_t(data.size()));
    Put32(&head[10], offset);
    uint8_t* info = &head[14];
    Put32(info, 40);
    Put32(info + 4, uint32_t(dib.Width));
    Put32(info + 8, uint32_t(dib.Height));
    Put16(info + 12, 1);
    Put16(info + 14, uint16_t(bits));
    Put32(info + 16, compression);
    Put32(info + 20, uint32_t(data.size()));
    for (size_t n = 0; n < indexed.Table.size(); ++n) {
        const uint32_t rgb = indexed.Table[n];
        uint8_t* entry = &head[BmpHeadersSize + 4 * n];
        entry[0] = uint8_t(rgb);
        entry[1] = uint8_t(rgb >> 8);
        entry[2] = uint8_t(rgb >> 16);
    }
    if (!out.Write(head) || !WriteHugeBlock(out, data))
        return 0;
    return head.size() + data.size();
}

}  // namespace kestrando

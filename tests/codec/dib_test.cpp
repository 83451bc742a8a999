/*
 * Checks reading and writing of BMP data entirely in memory. The reader tests build their input
 * with MakeBmp and compare the decoded pixels or expect a refusal. The writer tests look at header
 * fields and table bytes at fixed offsets, and several read the result back with ReadDib, so they
 * depend on the reader being right.
 */
#include <gtest/gtest.h>

#include "platform/codec/dib.h"
#include "tests/codec/bmp_fixtures.h"

namespace kestrando {
namespace {

using test::MakeBmp;
using test::TBmpFields;

constexpr uint32_t Red = 0xFF0000, Green = 0x00FF00, Blue = 0x0000FF, White = 0xFFFFFF;

std::optional<TDib> Read(const std::vector<uint8_t>& bytes, bool correct = false)
{
    TMemoryReader reader(bytes);
    TDibReadOptions options;
    options.CorrectBmp = correct;
    return ReadDib(reader, options);
}

// Pixels run from the top row down, although the file stores the bottom row first, so expected
// values are listed in the reverse order of the data.
std::vector<uint32_t> Rows(const TDib& dib) { return dib.Pixels; }

TEST(DibReader, Rle8RunsDeltasAndLineEnds)
{
    TBmpFields f;
    f.Width = 4;
    f.Height = 3;
    f.Bits = 8;
    f.Compression = 1;
    f.Table = {0, Red, Green, Blue};
    // Bottom row: 2 red, then a run of 5 green cut at the row end; line end.
    // Middle row: delta (1, 1) skips to the top row, column 1; absolute run 3.
    f.Data = {2, 1, 5, 2, 0, 0, 0, 2, 1, 1, 0, 3, 3, 1, 2, 0, 0, 1};
    const auto dib = Read(MakeBmp(f));
    ASSERT_TRUE(dib);
    // Pixels skipped by the delta keep colour 0: the whole middle row and the first pixel of the
    // top row.
    EXPECT_EQ(Rows(*dib), (std::vector<uint32_t>{0, Blue, Red, Green,  //
                                                 0, 0, 0, 0,           //
                                                 Red, Red, Green, Green}));
}

TEST(DibReader, Rle4OddAbsoluteRunsAndEncodedRuns)
{
    TBmpFields f;
    f.Width = 5;
    f.Height = 2;
    f.Bits = 4;
    f.Compression = 2;
    f.Table = {0, Red, Green, Blue};
    // Bottom row: absolute run of 3 nibbles (1 2 3) padded to a word, then
    // an encoded run of 2 alternating 1 and 2. Top row: run of 7 of 3, cut.
    f.Data = {0, 3, 0x12, 0x30, 2, 0x12, 0, 0, 7, 0x33, 0, 1};
    const auto dib = Read(MakeBmp(f));
    ASSERT_TRUE(dib);
    EXPECT_EQ(Rows(*dib), (std::vector<uint32_t>{Blue, Blue, Blue, Blue, Blue,  //
                                                 Red, Green, Blue, Red, Green}));
}

TEST(DibReader, ShortTablesLeaveTheRestBlack)
{
    TBmpFields f;
    f.Width = 2;
    f.Bits = 8;
    f.ColoursUsed = 1;
    f.Table = {Red};
    // Index 7 lies past the only table entry and reads as black. Two index bytes are padded to a
    // row of four.
    f.Data = {0, 7, 0, 0};
    const auto dib = Read(MakeBmp(f));
    ASSERT_TRUE(dib);
    EXPECT_EQ(Rows(*dib), (std::vector<uint32_t>{Red, 0}));
}

TEST(DibReader, ZeroMonoTablesAreRepairedOnlyWhenAsked)
{
    TBmpFields f;
    f.Width = 2;
    f.Bits = 1;
    f.Table = {0, 0};
    // 0x40 is 01 in its top two bits, so the pixels use entries 0 and 1. With the repair, entry 1
    // becomes white.
    f.Data = {0x40, 0, 0, 0};
    const auto repaired = Read(MakeBmp(f), true);
    const auto plain = Read(MakeBmp(f), false);
    ASSERT_TRUE(repaired && plain);
    EXPECT_TRUE(repaired->Mono);
    EXPECT_EQ(Rows(*repaired), (std::vector<uint32_t>{0, White}));
    EXPECT_EQ(Rows(*plain), (std::vector<uint32_t>{0, 0}));
}

TEST(DibReader, FourBitDarkColoursBecomeLogoColours)
{
    TBmpFields f;
    f.Width = 3;
    f.Bits = 4;
    f.Table = {0x800000, 0x008080, 0x808080};
    f.ColoursUsed = 3;
    f.Data = {0x01, 0x20, 0, 0};
    const auto dib = Read(MakeBmp(f));
    ASSERT_TRUE(dib);
    // The half-bright components 0x80 become 0xBF, but the grey 0x808080 keeps its value.
    EXPECT_EQ(Rows(*dib), (std::vector<uint32_t>{0xBF0000, 0x00BFBF, 0x808080}));
}

TEST(DibReader, RefusesWhatItDoesNotRead)
{
    const auto refused = [](void (*change)(TBmpFields&)) {
        TBmpFields f;
        f.Width = 2;
        f.Height = 2;
        // Two pixels of 3 bytes are padded to 8 per row, so two rows need exactly 16 bytes.
        f.Data.assign(16, 0);
        change(f);
        return !Read(MakeBmp(f)).has_value();
    };
    // The unchanged image must be accepted, or the refusals below could come from the shared setup
    // instead of the one changed field.
    EXPECT_FALSE(refused([](TBmpFields&) {}));
    EXPECT_TRUE(refused([](TBmpFields& f) { f.HeaderSize = 12; }));
    EXPECT_TRUE(refused([](TBmpFields& f) { f.Planes = 2; }));
    EXPECT_TRUE(refused([](TBmpFields& f) { f.Bits = 16; }));
    EXPECT_TRUE(refused([](TBmpFields& f) { f.Compression = 3; }));
    EXPECT_TRUE(refused([](TBmpFields& f) { f.Compression = 1; }));  // RLE8 at 24 bits
    EXPECT_TRUE(refused([](TBmpFields& f) {
        f.Bits = 4;
        f.Compression = 1;
    }));
    EXPECT_TRUE(refused([](TBmpFields& f) { f.Height = -2; }));
    EXPECT_TRUE(refused([](TBmpFields& f) { f.Width = 0; }));
    EXPECT_TRUE(refused([](TBmpFields& f) { f.Width = 40000; }));
    EXPECT_TRUE(refused([](TBmpFields& f) {
        f.Bits = 1;
        f.ColoursUsed = 3;
    }));
    EXPECT_TRUE(refused([](TBmpFields& f) { f.Data.resize(15); }));
    EXPECT_TRUE(refused([](TBmpFields& f) { f.Height = 30000; }));
    std::vector<uint8_t> notBm = MakeBmp(TBmpFields{});
    notBm[1] = 'A';
    EXPECT_FALSE(Read(notBm));
}

TEST(DibReader, RefusesSidesPastTheBudget)
{
    TBmpFields f;
    f.Width = 100;
    f.Height = 100;
    // The data is complete, 300 bytes for each of 100 rows, so the refusal comes from the budget:
    // 10000 pixels against 9999.
    f.Data.assign(DibRowBytes(2400) * 100, 0);
    const auto bytes = MakeBmp(f);
    TMemoryReader reader(bytes);
    TDibReadOptions options;
    options.MaxPixels = 9999;
    EXPECT_FALSE(ReadDib(reader, options));
}

TEST(DibReader, ReadsTwoInARowAndStopsAfterThePixels)
{
    TBmpFields a;
    a.Width = 1;
    a.Data = {0, 0, 0xFF, 0};
    TBmpFields b;
    b.Width = 1;
    b.Bits = 1;
    b.Table = {0, White};
    b.Data = {0x80, 0, 0, 0};
    std::vector<uint8_t> bytes = MakeBmp(a);
    const auto second = MakeBmp(b);
    bytes.insert(bytes.end(), second.begin(), second.end());
    // One extra byte follows the second image. The final position shows that the reader stops
    // before it and takes nothing beyond the pixels.
    bytes.push_back(0x55);
    TMemoryReader reader(bytes);
    const auto first = ReadDib(reader);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Pixels, (std::vector<uint32_t>{Red}));
    const auto next = ReadDib(reader);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->Pixels, (std::vector<uint32_t>{White}));
    EXPECT_EQ(reader.Position(), bytes.size() - 1);
}

TDib Sample(int width, int height)
{
    TDib dib;
    dib.Width = width;
    dib.Height = height;
    // The left half has one colour; the right half is white in every third row, starting with the
    // top one, and blue otherwise. All three survive a 4-bit round trip exactly.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            dib.Pixels.push_back(x < width / 2 ? 0xBF0000 : (y % 3 == 0 ? 0xFFFFFF : 0x0000FF));
    return dib;
}

TEST(DibWriter, EachDepthReadsBackAndKeepsItsSizes)
{
    const TDib dib = Sample(7, 5);
    const struct {
        unsigned bits;
        // Sizes are 54 header bytes, 4 per table entry and padded rows. Seven pixels take 21 bytes
        // at 24 bits and are padded to 24; at 8 bits they take 8, and at 4 bits and 1 bit 4.
        uint64_t size;
    } cases[] = {{24, 54 + 24 * 5}, {8, 54 + 1024 + 8 * 5}, {4, 54 + 64 + 4 * 5}, {1, 54 + 8 + 4 * 5}};
    for (const auto& c : cases) {
        TMemoryWriter writer;
        ASSERT_EQ(WriteDib(writer, dib, {c.bits, false}), c.size) << c.bits;
        const auto& bytes = writer.Bytes();
        EXPECT_EQ(Get16(&bytes[28]), c.bits);
        EXPECT_EQ(Get32(&bytes[2]), c.size);
        EXPECT_EQ(Get32(&bytes[34]), c.size - Get32(&bytes[10]));
        TMemoryReader reader(bytes);
        const auto back = ReadDib(reader);
        ASSERT_TRUE(back);
        if (c.bits >= 4)
            EXPECT_EQ(back->Pixels, dib.Pixels) << c.bits;
        else
            EXPECT_EQ(back->Pixels[6], 0xFFFFFFu);
    }
}

TEST(DibWriter, EightBitTablesStartWithTheLogoColours)
{
    TDib dib;
    dib.Width = 2;
    dib.Height = 1;
    dib.Pixels = {0x123456, 0xBF0000};
    TMemoryWriter writer;
    ASSERT_NE(WriteDib(writer, dib, {8, false}), 0u);
    const auto& bytes = writer.Bytes();
    EXPECT_EQ(Get32(&bytes[54 + 4 * 4]), 0xBF0000u);
    EXPECT_EQ(Get32(&bytes[54 + 4 * 15]), 0xFFFFFFu);
    // A colour not among the first 16 gets the next entry, 16, while 0xBF0000 reuses entry 4. The
    // pixel bytes checked below are these two indexes.
    EXPECT_EQ(Get32(&bytes[54 + 4 * 16]), 0x123456u);
    EXPECT_EQ(bytes[54 + 1024], 16);
    EXPECT_EQ(bytes[54 + 1025], 4);
}

TEST(DibWriter, CompressesFourBitsAboveAThousandPixelsWhenSmaller)
{
    // 25 x 40 is exactly 1000 pixels and stays uncompressed; 25 x 41 is 1025 and is written with
    // compression 2, the 4-bit run-length form.
    for (const auto& [height, rle] : {std::pair{40, false}, std::pair{41, true}}) {
        TMemoryWriter writer;
        ASSERT_NE(WriteDib(writer, Sample(25, height), {4, true}), 0u);
        const auto& bytes = writer.Bytes();
        EXPECT_EQ(Get32(&bytes[30]), rle ? 2u : 0u) << height;
        EXPECT_EQ(Get32(&bytes[34]), bytes.size() - Get32(&bytes[10]));
        TMemoryReader reader(bytes);
        const auto back = ReadDib(reader);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->Pixels, Sample(25, height).Pixels);
    }
}

TEST(DibWriter, NearestLogoColourTakesTheLowestIndexOnTies)
{
    const uint32_t table[] = {0x000000, 0x000002, 0x000002};
    // 1 is equally far from 0 and 2, so the lower index wins.
    EXPECT_EQ(NearestColourIndex(0x000001, table, 3), 0);
    EXPECT_EQ(NearestColourIndex(0x000003, table, 3), 1);
    EXPECT_EQ(NearestColourIndex(0x000002, table, 3), 1);  // an exact match, twice
}

}  // namespace
}  // namespace kestrando

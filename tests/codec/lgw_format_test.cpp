/*
 * Builds small files in memory with the writer and checks them byte by byte, then reads them back
 * to check the entry fields and the refusals. An entry has an 8-byte short header or a 14-byte
 * long one, then a 4-bit colour bitmap and, if asked for, a 1-bit mask. Expected sizes are worked
 * out from bitmap headers, palettes and rows padded to four bytes, so a change to the layout shows
 * up as a wrong number.
 */
#include <gtest/gtest.h>

#include "platform/codec/dib.h"
#include "platform/codec/lgw_format.h"

namespace kestrando {
namespace {

TDib Plain(int width, int height)
{
    TDib dib;
    dib.Width = width;
    dib.Height = height;
    dib.Pixels.assign(size_t(width) * size_t(height), 0xBF0000);
    return dib;
}

struct TPhaseSpec {
    int HotX, HotY, Width, Height;
    bool Mask;
};

// The writer's calls must keep this order, with the bitmaps written straight to the same stream
// between BeginEntry and EndEntry. EndEntry is told the colour size alone; what follows the colour
// bitmap counts as mask.
std::vector<uint8_t> WriteFile(const std::vector<TPhaseSpec>& phases, std::string_view comment = {})
{
    TMemoryWriter out;
    TLgwWriter writer(out);
    EXPECT_TRUE(writer.Begin());
    for (const TPhaseSpec& p : phases) {
        EXPECT_TRUE(writer.BeginEntry(p.HotX, p.HotY, p.Width, p.Height));
        const uint64_t colour = WriteDib(out, Plain(p.Width, p.Height), {4, false});
        if (p.Mask) {
            TDib mask = Plain(p.Width, p.Height);
            mask.Mono = true;
            WriteDib(out, mask, {1, false});
        }
        EXPECT_TRUE(writer.EndEntry(uint32_t(colour)));
    }
    // The count is known last but stands in the first two bytes.
    EXPECT_TRUE(writer.WriteCount(uint16_t(phases.size())));
    EXPECT_TRUE(writer.WriteComment(comment));
    return out.Bytes();
}

TEST(LgwFormat, ShortEntriesCountTheirWholeSize)
{
    const auto bytes = WriteFile({{8, 8, 16, 16, true}});
    const uint64_t colour = 54 + 64 + 8 * 16, mask = 54 + 8 + 4 * 16;
    ASSERT_EQ(bytes.size(), 2 + 8 + colour + mask);
    EXPECT_EQ(Get16(&bytes[0]), 1);
    EXPECT_EQ(Get16(&bytes[2]), 8 + colour + mask);
    EXPECT_EQ(Get16(&bytes[8]), colour);
}

TEST(LgwFormat, TheSwitchWordComesBeforeTheFirstLongEntryAndIsNotCounted)
{
    const auto bytes = WriteFile({{1, 1, 3, 3, true}, {0, 0, 100, 1, true}, {2, 2, 3, 3, false}}, "a comment");
    ASSERT_EQ(Get16(&bytes[2]), 212);
    EXPECT_EQ(Get16(&bytes[214]), 0);
    // 262 is 14 of header, 54 + 64 + 52 of colour and 54 + 8 + 16 of mask. The zero word at 214
    // lies between the entries and is in neither size.
    EXPECT_EQ(Get32(&bytes[216]), 262u);
    TMemoryReader in(bytes);
    TLgwReader reader(in);
    uint16_t count = 0;
    ASSERT_TRUE(reader.ReadCount(count));
    EXPECT_EQ(count, 3);
    TLgwEntry entry;
    ASSERT_TRUE(reader.SkipEntries(2));
    ASSERT_TRUE(reader.ReadEntry(entry));
    EXPECT_EQ(entry.HotX, 2);
    EXPECT_EQ(entry.MaskSize, 0u);
    // The third entry is small, yet it has the long header too: after the switch word the file
    // stays long.
    EXPECT_EQ(entry.BitmapStart, entry.Start + 14);
    ASSERT_TRUE(in.Seek(entry.End()));
    EXPECT_EQ(reader.ReadComment(), "a commen");
}

TEST(LgwFormat, LongHotSpotsAreSigned)
{
    const auto bytes = WriteFile({{-130, 2, 3, 3, true}});
    ASSERT_EQ(bytes.size(), 222u);
    const std::vector<uint8_t> start(bytes.begin(), bytes.begin() + 20);
    EXPECT_EQ(start,
              (std::vector<uint8_t>{1, 0, 0, 0, 0xDA, 0, 0, 0, 0x7E, 0xFF, 2, 0, 3, 3, 0x82, 0, 0, 0, 'B', 'M'}));
    TMemoryReader in(bytes);
    TLgwReader reader(in);
    uint16_t count;
    TLgwEntry entry;
    ASSERT_TRUE(reader.ReadCount(count) && reader.ReadEntry(entry));
    EXPECT_EQ(entry.HotX, -130);
    EXPECT_EQ(entry.MaskSize, 74u);
}

TEST(LgwFormat, SizesBeyondTheEntryOrTheFileAreRefused)
{
    auto bytes = WriteFile({{0, 0, 2, 2, true}});
    const auto refused = [](std::vector<uint8_t> b) {
        TMemoryReader in(b);
        TLgwReader reader(in);
        uint16_t count;
        TLgwEntry entry;
        return reader.ReadCount(count) && !reader.ReadEntry(entry);
    };
    auto tooLong = bytes;
    // The file has 206 bytes and the entry starts at 2, so a size of 206 would end it at 208, past
    // the end.
    Put16(&tooLong[2], uint16_t(bytes.size()));
    EXPECT_TRUE(refused(tooLong));
    auto bitmapTooLong = bytes;
    // 204 is the size of the whole entry; after its 8-byte header just 196 bytes are left for the
    // bitmap.
    Put16(&bitmapTooLong[8], Get16(&bytes[2]));
    EXPECT_TRUE(refused(bitmapTooLong));
    EXPECT_TRUE(refused(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 6)));
    EXPECT_FALSE(refused(bytes));
}

TEST(LgwFormat, AnEmptyFileCountsNoPhase)
{
    TMemoryReader in(std::span<const uint8_t>{});
    TLgwReader reader(in);
    // Starts at 7 to show that ReadCount itself stores the zero.
    uint16_t count = 7;
    EXPECT_TRUE(reader.ReadCount(count));
    EXPECT_EQ(count, 0);
    const uint8_t one[] = {1};
    TMemoryReader shortCount(one);
    TLgwReader shortReader(shortCount);
    EXPECT_FALSE(shortReader.ReadCount(count));
}

}  // namespace
}  // namespace kestrando

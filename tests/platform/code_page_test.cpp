/*
 * Checks the conversion between code page bytes, Unicode and UTF-8. Bytes 0x80 to 0x9F get most of
 * the attention, since that is where the code page departs from Latin-1. What the code page cannot
 * hold turns into "?".
 */
#include "platform/code_page.h"

#include <gtest/gtest.h>

namespace kestrando {

namespace {

struct Mapping {
    unsigned char byte;
    char32_t unicode;
};

TEST(CodePage, KnownBytesMapBothWays)
{
    const Mapping cases[] = {
        {'A', U'A'},    {0x00, 0x0000}, {0x7F, 0x007F}, {0x80, 0x20AC}, {0x82, 0x201A}, {0x8A, 0x0160},
        {0x8C, 0x0152}, {0x91, 0x2018}, {0x96, 0x2013}, {0x99, 0x2122}, {0x9F, 0x0178}, {0xA0, 0x00A0},
        {0xC4, 0x00C4}, {0xDF, 0x00DF}, {0xFC, 0x00FC}, {0xFF, 0x00FF},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CodePageToUnicode(c.byte), c.unicode) << int(c.byte);
        EXPECT_EQ(UnicodeToCodePage(c.unicode), c.byte) << int(c.byte);
    }
}

TEST(CodePage, EveryByteRoundTrips)
{
    for (unsigned b = 0; b < 256; ++b) {
        const auto byte = static_cast<unsigned char>(b);
        EXPECT_EQ(UnicodeToCodePage(CodePageToUnicode(byte)), byte) << b;
    }
    // The string starts with a zero byte, so the conversions must go by length and not stop at a
    // terminator.
    std::string all;
    for (unsigned b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    EXPECT_EQ(QStringToCodePage(CodePageToQString(all)), all);
}

TEST(CodePage, HighControlBlockIsNotLatin1)
{
    // Only the five undefined bytes keep their C1 control value.
    int kept = 0;
    for (unsigned b = 0x80; b < 0xA0; ++b)
        if (CodePageToUnicode(static_cast<unsigned char>(b)) == b)
            ++kept;
    EXPECT_EQ(kept, 5);
}

TEST(CodePage, UnmappableCharactersBecomeQuestionMarks)
{
    const char32_t cases[] = {0x0100, 0x03A9, 0x0416, 0x4E2D, 0x1F600, 0x0085 /* C1 with a glyph in 0x85 */};
    for (const char32_t ch : cases) {
        EXPECT_EQ(UnicodeToCodePage(ch), '?') << unsigned(ch);
        // The replacement is itself a valid character, so a caller needs this check to tell it
        // from a real question mark.
        EXPECT_FALSE(IsCodePageCharacter(ch)) << unsigned(ch);
    }
    // The literals are split because b and c are hex digits and would join the escape before them.
    // The emoji is two UTF-16 units in a QString but must give a single "?".
    EXPECT_EQ(QStringToCodePage(QString::fromUtf8("a\xCE\xA9"
                                                  "b\xF0\x9F\x98\x80"
                                                  "c")),
              "a?b?c");
}

TEST(CodePage, Utf8OfCodePageText)
{
    EXPECT_EQ(CodePageToUtf8("F\xFCr \x80 5"), "F\xC3\xBCr \xE2\x82\xAC 5");
    EXPECT_EQ(QStringToCodePage(QString::fromUtf8("\xE2\x80\x9Cq\xE2\x80\x9D")), "\x93q\x94");
}

}  // namespace

}  // namespace kestrando

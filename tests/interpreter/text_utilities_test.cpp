/*
 * Checks conversions between numbers and text, blank trimming, and case mapping of Windows-1252
 * bytes. The tests compare fixed inputs with exact results, failures included, where the output
 * argument carries a position instead of a number. The last test walks all 256 byte values to show
 * that the two case functions undo each other.
 */
#include <gtest/gtest.h>

#include "interpreter/values/text_utilities.h"

namespace kestrando {

namespace {

TEST(TextUtilities, Hexadecimal)
{
    EXPECT_EQ(HexWord(0x0A3F), "0A3F");
    EXPECT_EQ(HexWord(0xFFFF), "FFFF");
    EXPECT_EQ(HexLong(65535), "0000FFFF");
    EXPECT_EQ(HexLong(0xDEADBEEF), "DEADBEEF");
}

TEST(TextUtilities, TextToInt)
{
    // On failure n is the 1-based position of the trouble: "1x" stops at 2, while empty or blank
    // text gives 1. 70000 - 65536 = 4464.
    const struct {
        const char* text;
        bool ok;
        int16_t n;
    } cases[] = {
        {"12  ", true, 12}, {"1x", false, 2},      {"-7", true, -7},
        {"$1F", true, 31},  {"70000", true, 4464},  // low 16 bits
        {"", false, 1},     {"  ", false, 1},
    };
    for (const auto& c : cases) {
        int16_t n = 0;
        EXPECT_EQ(TextToInt(c.text, n), c.ok) << c.text;
        EXPECT_EQ(n, c.n) << c.text;
    }
}

TEST(TextUtilities, TextToRealAndBack)
{
    long double x = 0;
    EXPECT_TRUE(TextToReal("1.5 ", x));
    EXPECT_EQ(x, 1.5L);
    EXPECT_FALSE(TextToReal("1.5x", x));
    // The x in "1.5x" is the fourth character, and that position replaces the 1.5 from before.
    EXPECT_EQ(x, 4);
    EXPECT_EQ(RealToText(3.14159L, 8, 2), "    3.14");
    EXPECT_EQ(RealToText(0.125L, 0, 2), "0.13");
    // The width is a minimum: "-2.0" needs four characters and is not cut to three.
    EXPECT_EQ(RealToText(-2, 3, 1), "-2.0");
    EXPECT_EQ(IntToText(-2147483647 - 1), "-2147483648");
}

TEST(TextUtilities, TrimBlanks)
{
    EXPECT_EQ(TrimBlanks(" \t \t "), "");
    EXPECT_EQ(TrimBlanks("\t a b \r\n"), "a b");
    EXPECT_EQ(TrimBlanks("\xA0x\xA0"), "\xA0x\xA0");  // a no-break space is not a blank
}

TEST(TextUtilities, CaseOfWindows1252Text)
{
    // The distance between partners varies: 9A to 8A is 10 hex, E0 to C0 is 20, FF to 9F is 60.
    EXPECT_EQ(UpCaseText("abz\x9A\x9C\x9E\xFF\xE0\xFE"), "ABZ\x8A\x8C\x8E\x9F\xC0\xDE");
    EXPECT_EQ(LowCaseText("ABZ\x8A\x8C\x8E\x9F\xC0\xDE"), "abz\x9A\x9C\x9E\xFF\xE0\xFE");
    // Letters without a partner and the two signs stay as they are.
    EXPECT_EQ(UpCaseText("\xDF\xB5\x83\xF7"), "\xDF\xB5\x83\xF7");
    EXPECT_EQ(LowCaseText("\xD7\x80\x81"), "\xD7\x80\x81");
}

TEST(CodePageCase, EveryPairIsInverse)
{
    int pairs = 0;
    for (int c = 0; c < 256; ++c) {
        const uint8_t upper = UpCaseChar(static_cast<uint8_t>(c));
        if (upper != c) {
            ++pairs;
            EXPECT_EQ(LowCaseChar(upper), c) << c;
        }
        const uint8_t lower = LowCaseChar(static_cast<uint8_t>(c));
        if (lower != c) {
            EXPECT_EQ(UpCaseChar(lower), c) << c;
        }
    }
    // 26 ASCII letters, 30 from E0 to FE without F7, and the four at 9A, 9C, 9E and FF.
    EXPECT_EQ(pairs, 26 + 30 + 4);
}

}  // namespace

}  // namespace kestrando

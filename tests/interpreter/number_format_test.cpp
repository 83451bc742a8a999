/*
 * Checks the text that numbers turn into. FormatNumber writes a short form or, with its flag set,
 * at most RealDecimals decimals without trailing zeros, while FormatFixed takes the number of
 * decimals as an argument and pads to it. RealDecimals and DecimalSeparator are globals, so the
 * fixture puts both back after each test.
 */
#include <gtest/gtest.h>

#include "interpreter/values/number_format.h"

namespace kestrando {

namespace {

struct FormatCase {
    long double value;
    bool fixed;
    const char* text;
};

class NumberFormatTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        RealDecimals = 2;
        DecimalSeparator = '.';
    }
};

TEST_F(NumberFormatTest, Reals)
{
    // The rows sit at the edges of the notation: 9.99e35 is still written out and 1e36 is not, and
    // 123456789012345678901 keeps 18 digits and is filled up with zeros. A real that rounds to
    // nothing loses its sign, so -0.001 gives 0.
    const FormatCase cases[] = {
        {1.0L / 8, true, "0.13"},  // half up, not to even
        {1.0L / 8, false, "0.125"},
        {1.0L / 3, false, "0.333333333333333333"},
        {2.0L / 3, false, "0.666666666666666667"},
        {1.0L / 3, true, "0.33"},
        {2.25L + 0.25L, false, "2.5"},
        {0.1L, false, "0.1"},
        {-0.375L, true, "-0.38"},
        {2147483648.0L, false, "2147483648"},
        {123456789012345678901.0L, false, "123456789012345679000"},
        {9.99e35L, false, "999000000000000000000000000000000000"},
        {1e36L, false, "1e36"},
        {1e40L, false, "1e40"},
        {-1.5e40L, false, "-1.5e40"},
        {1e4000L, false, "1e4000"},
        {1e-20L, false, "1e-20"},
        {-1e-20L, false, "-1e-20"},
        {1e-4000L, false, "1e-4000"},
        {1e-20L / 3, false, "3.33333333333333e-21"},
        {4e-19L, false, "4e-19"},
        {-0.0L, false, "0"},
        {-0.001L, true, "0"},
        {0.001L, true, "0"},
        {0.0L, false, "0"},
        {0.999L, true, "1"},
        {99.995L, true, "100"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatNumber(RealNumber(c.value), c.fixed), c.text) << static_cast<double>(c.value);
}

TEST_F(NumberFormatTest, Integers)
{
    // 2147483648 does not fit a 32-bit int, so the lowest value is built by subtraction.
    const std::pair<int32_t, const char*> cases[] = {
        {0, "0"}, {-5, "-5"}, {2147483647, "2147483647"}, {-2147483647 - 1, "-2147483648"}};
    for (const auto& [n, text] : cases) {
        EXPECT_EQ(FormatNumber(IntegerNumber(n), false), text);
        EXPECT_EQ(FormatNumber(IntegerNumber(n), true), text);
    }
}

TEST_F(NumberFormatTest, FixedDecimalsSetting)
{
    RealDecimals = 0;
    // Dropping trailing zeros must stop at the decimals, or 100 would become 1.
    EXPECT_EQ(FormatNumber(RealNumber(100), true), "100");
    // Rounding half to even would give 2 here.
    EXPECT_EQ(FormatNumber(RealNumber(2.5L), true), "3");
    RealDecimals = 20;  // at most 18 are honoured
    EXPECT_EQ(FormatNumber(RealNumber(1.0L / 3), true), "0.333333333333333333");
    RealDecimals = 5;
    EXPECT_EQ(FormatNumber(RealNumber(1.5L), true), "1.5");
}

TEST_F(NumberFormatTest, DecimalSeparator)
{
    DecimalSeparator = ',';
    EXPECT_EQ(FormatNumber(RealNumber(1.5L), false), "1,5");
    EXPECT_EQ(FormatNumber(RealNumber(-1.5e40L), false), "-1,5e40");
    EXPECT_EQ(FormatNumber(IntegerNumber(15), false), "15");
}

TEST_F(NumberFormatTest, FixedNotationKeepsEveryDecimal)
{
    // Unlike in FormatNumber, padding zeros and the minus sign stay: -0.004 with 2 decimals is
    // -0.00.
    EXPECT_EQ(FormatFixed(1.0L / 8, 2), "0.13");
    EXPECT_EQ(FormatFixed(2, 3), "2.000");
    EXPECT_EQ(FormatFixed(-0.004L, 2), "-0.00");
    EXPECT_EQ(FormatFixed(1e20L / 3, 2), "33333333333333333300.00");
}

}  // namespace

}  // namespace kestrando

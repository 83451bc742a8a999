/*
 * Checks how texts read as numbers. Each table row goes through ExpectSyntax, which asks
 * IsNumberText about the typed syntax and TextToNumber about the wider arithmetic reading. Further
 * tests cover the readings that TextToNumber keeps, the positions at which ReadLongint and
 * ReadReal give up, and reals printed by FormatNumber and read again. DecimalSeparator is a global
 * without a fixture here, so tests that change it set the period again themselves.
 */
#include <gtest/gtest.h>

#include <string>

#include "interpreter/values/number_format.h"
#include "interpreter/values/number_parse.h"

namespace kestrando {

namespace {

enum class Reads { Not, Integer, Real };

struct SyntaxCase {
    const char* text;
    bool isNumber;  // the syntax of typed numbers
    Reads reads;    // the arithmetic reading
    long double value;
};

void ExpectSyntax(const SyntaxCase& c)
{
    SCOPED_TRACE(c.text);
    EXPECT_EQ(IsNumberText(c.text), c.isNumber);
    // The second reading of a text is the kept one.
    for (int reading = 0; reading < 2; ++reading) {
        // A fresh buffer for each pass keeps the second from passing on what the first left
        // behind.
        TNumberBuffer n;
        const bool reads = TextToNumber(c.text, n);
        EXPECT_EQ(reads, c.reads != Reads::Not);
        // The buffer is looked at only when the text read and was meant to.
        if (!reads || c.reads == Reads::Not)
            continue;
        if (c.reads == Reads::Integer) {
            ASSERT_TRUE(n.IsInteger());
            EXPECT_EQ(n.Integer(), static_cast<int32_t>(c.value));
        } else {
            ASSERT_EQ(n.Kind, kNumberReal);
            EXPECT_EQ(n.Real(), c.value);
        }
    }
}

TEST(NumberSyntax, TypedAndArithmeticReadings)
{
    // Typed syntax is the narrower one: "-.5", "$1F" and " 12" read in arithmetic only. A decimal
    // integer past 2147483647 turns real, whereas hexadecimal fills 32 bits, so $FFFFFFFF is -1
    // and one more digit fails.
    const SyntaxCase cases[] = {
        {"12", true, Reads::Integer, 12},
        {"-12", true, Reads::Integer, -12},
        {"+5", true, Reads::Integer, 5},
        {"5.", true, Reads::Real, 5},
        {".5", true, Reads::Real, 0.5L},
        {"2.50", true, Reads::Real, 2.5L},
        {"1e5", true, Reads::Real, 1e5L},
        {"1E-3", true, Reads::Real, 1e-3L},
        {"1.5e+2", true, Reads::Real, 150},
        {".5e1", true, Reads::Real, 5},
        {"2147483647", true, Reads::Integer, 2147483647},
        {"-2147483648", true, Reads::Integer, -2147483648.0L},
        {"2147483648", true, Reads::Real, 2147483648.0L},
        {"1e4932", true, Reads::Real, 1e4932L},
        {"1e4933", true, Reads::Not, 0},  // beyond the range of reals
        {"1e4999", true, Reads::Not, 0},  // exponent beyond 4998
        {"-.5", false, Reads::Real, -0.5L},
        {"$1F", false, Reads::Integer, 31},
        {"$ff", false, Reads::Integer, 255},
        {"-$10", false, Reads::Integer, -16},
        {"$FFFFFFFF", false, Reads::Integer, -1},
        {"$100000000", false, Reads::Not, 0},
        {" 12", false, Reads::Integer, 12},
        {"+.5", false, Reads::Real, 0.5L},
        {"", false, Reads::Not, 0},
        {".", false, Reads::Not, 0},
        {"-", false, Reads::Not, 0},
        {"e5", false, Reads::Not, 0},
        {"1e", false, Reads::Not, 0},
        {"1e+", false, Reads::Not, 0},
        {"1.2.3", false, Reads::Not, 0},
        {"12a", false, Reads::Not, 0},
        {"1a", false, Reads::Not, 0},
        {"12 ", false, Reads::Not, 0},
        {"$", false, Reads::Not, 0},
    };
    for (const auto& c : cases)
        ExpectSyntax(c);
}

TEST(NumberSyntax, DecimalSeparatorBesideThePeriod)
{
    DecimalSeparator = ',';
    const SyntaxCase cases[] = {
        {"1,5", true, Reads::Real, 1.5L},
        {"1.5", true, Reads::Real, 1.5L},
        {",5", true, Reads::Real, 0.5L},
        {",", false, Reads::Not, 0},
    };
    for (const auto& c : cases)
        ExpectSyntax(c);
    // A failed ASSERT in ExpectSyntax leaves only that function, so this line is still reached.
    DecimalSeparator = '.';
}

TEST(NumberSyntax, KeptReadingsFollowTheSeparator)
{
    TNumberBuffer n;
    DecimalSeparator = ',';
    ASSERT_TRUE(TextToNumber("1,25", n));
    EXPECT_EQ(n.Real(), 1.25L);
    DecimalSeparator = '.';
    // The same text has just been read with a comma; a reading kept without regard to the
    // separator would be returned here.
    EXPECT_FALSE(TextToNumber("1,25", n));
    ASSERT_TRUE(TextToNumber("1.25", n));
    EXPECT_EQ(n.Real(), 1.25L);
    // Many texts in turn, each read again after the others.
    for (int round = 0; round < 2; ++round)
        for (int k = 0; k < 300; ++k) {
            const std::string text = std::to_string(k) + ".5";
            ASSERT_TRUE(TextToNumber(text, n)) << text;
            // Halves are exact in binary, so the comparison needs no tolerance.
            EXPECT_EQ(n.Real(), k + 0.5L) << text;
        }
}

TEST(NumberSyntax, FailurePositions)
{
    int32_t n = 0;
    EXPECT_EQ(ReadLongint("12x", n), 3u);
    EXPECT_EQ(ReadLongint("", n), 1u);
    // Positions count from 1. Nine nines still fit 32 bits; the tenth digit passes 2147483647.
    EXPECT_EQ(ReadLongint("99999999999", n), 10u);
    long double x = 0;
    EXPECT_EQ(ReadReal("1.5x", x), 4u);
    EXPECT_EQ(ReadReal("x", x), 1u);
}

TEST(NumberSyntax, ReadBackOfPrintedReals)
{
    for (long double x : {1.0L / 3, 2.0L / 3, 0.1L, 1e-20L, 123.456L}) {
        TNumberBuffer n;
        ASSERT_TRUE(TextToNumber(FormatNumber(RealNumber(x), false), n));
        // Next to 1 the doubles lie further apart than 1e-17, so the quotient must round to
        // exactly 1.
        EXPECT_NEAR(static_cast<double>(n.Real() / x), 1.0, 1e-17);
    }
}

}  // namespace

}  // namespace kestrando

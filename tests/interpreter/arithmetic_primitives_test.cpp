/*
 * Feeds Logo expressions to the interpreter and checks what arithmetic and comparison primitives
 * print, which kind of number they leave, and which error they raise. CheckShows and CheckErrors
 * run whole tables, one expression and its expected outcome per row. Where the printed text is not
 * enough, a test stores the result with make and inspects the symbol, or reads FailedPrimitive
 * after Run.
 */
#include "primitive_fixture.h"

namespace kestrando {

namespace primitive_test {
namespace {

class ArithmeticPrimitivesTest : public PrimitiveTest { };

TEST_F(ArithmeticPrimitivesTest, Results)
{
    // Division rounds towards minus infinity: -7 div 2 is -4, so -7 mod 2 is -7 + 8 = 1, and 7 mod
    // -2 is 7 - 8 = -1. Rounding sends halves to the even neighbour, hence 2.5 to 2 but 3.5 to 4.
    // The product of two vectors is 1*3 + 2*4 = 11.
    CheckShows({
        {"sum 2147483647 1", "2147483648"},
        {"(sum)", "0"},
        {"sum [1 2] [3 4]", "[4 6]"},
        {"difference [5 5] [1 2]", "[4 3]"},
        {"3-5", "-2"},
        {"difference 3 5", "-2"},
        {"product 65536 65536", "4294967296"},
        {"product [1 2] 3", "[3 6]"},
        {"product [1 2] [3 4]", "11"},
        {"(product)", "1"},
        {"6 / 3", "2"},
        {"7 / 2", "3.5"},
        {"quotient 90 [0 1]", "[1 0]"},
        {"quotient [0 1] [1 0]", "90"},
        {"quotient -2147483648 -1", "2147483648"},
        {"(list div -7 2 mod -7 2 mod 7 -2)", "[-4 1 -1]"},
        {"mod -2147483648 -1", "0"},
        {"round 2.5", "2"},
        {"round 3.5", "4"},
        {"int -2.7", "-2"},
        {"abs [3 4]", "5"},
        {"abs -5", "5"},
        {"- -2147483648", "2147483648"},
        {"less? \"abc \"abd", "true"},
        {"greater? 10 9", "true"},
        {"greater? \"10 \"9a", "false"},
        {"(less? 1 2 3)", "true"},
        {"(less? 1 3 2)", "false"},
        {"[1 2] < [3 4]", "true"},
        {"2 <= 2", "true"},
    });
}

TEST_F(ArithmeticPrimitivesTest, KindsOfResults)
{
    // The product beyond 32 bits and the rounded half stay reals.
    for (const char* expression : {"product 65536 65536", "round 2.5", "7 / 2"}) {
        // Storing the result in r makes its atom reachable; the printed text alone does not tell
        // an integral real from an integer.
        ASSERT_EQ(Run(std::string("make \"r ") + expression), 0);
        const TValue value = Symbol(FindWord("r")).Value;
        EXPECT_EQ(Atom(value).Kind, RealKind) << expression;
    }
    ASSERT_EQ(Run("make \"r 6 / 3"), 0);
    EXPECT_EQ(Atom(Symbol(FindWord("r")).Value).Kind, IntegerKind);
}

TEST_F(ArithmeticPrimitivesTest, Errors)
{
    CheckErrors({
        {"show 1 / 0", 14, "0"},
        {"show tan 90", 2818, "90"},
        {"show div -2147483648 -1", 27, "-2147483648"},
        {"show sum 1 [1 2]", 4354, "1"},
        {"show difference 5 [1 2]", 4354, "5"},
        {"show sum \"a 1", 4098, "a"},
        {"show ln 0", 2306, "0"},
        {"show sqrt -1", 2562, "-1"},
        {"show less? [a] 1", 2050, "[a]"},
    });
    EXPECT_EQ(Run("show 1 / 0"), 14);
    EXPECT_EQ(FailedPrimitive, 127);
}

TEST_F(ArithmeticPrimitivesTest, DecimalSeparatorInResults)
{
    DecimalSeparator = ',';
    EXPECT_EQ(Show("3 / 2"), "1,5");
    EXPECT_EQ(Show("sum \"1,5 1"), "2,5");
}

}  // namespace
}  // namespace primitive_test

namespace primitive_test {
namespace {

TEST_F(ArithmeticPrimitivesTest, QuotientNamesItselfOnlyInItsOwnErrors)
{
    // The division succeeds, so the later failure of first must be blamed on 92, not on the 127
    // expected for "1 / 0".
    EXPECT_EQ(Run("make \"a 6 / 3 show first []"), 770);
    EXPECT_EQ(FailedPrimitive, 92);
}

}  // namespace
}  // namespace primitive_test

}  // namespace kestrando

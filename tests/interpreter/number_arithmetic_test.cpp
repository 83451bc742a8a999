/*
 * Checks arithmetic on integers and reals at the limits of int32_t and long double. Integer
 * results out of range go on as reals, conversion to an integer clamps with error 27, and
 * floating-point faults leave through a CatchFrame, which ErrorOf catches to answer code 28.
 * ErrorCode is a shared global, so it is cleared around each test and between cases.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "interpreter/base/error_state.h"
#include "interpreter/heap/catch_frame.h"
#include "interpreter/values/number_arithmetic.h"
#include "interpreter/values/number_format.h"
#include "interpreter/values/real_arithmetic.h"

namespace kestrando {

namespace {

class NumberArithmeticTest : public ::testing::Test {
protected:
    void SetUp() override { ErrorCode = 0; }
    void TearDown() override { ErrorCode = 0; }
};

TEST_F(NumberArithmeticTest, IntegerOverflowGoesOnInReals)
{
    // The rows lie on both sides of the limit: 2147483646 + 1 still fits and stays an integer,
    // while 2147483647 + 1 becomes a real. One real operand is enough to make the result real.
    const struct {
        TNumberBuffer a;
        TNumberBuffer b;
        bool add;
        const char* text;
        bool integer;
    } cases[] = {
        {IntegerNumber(2147483647), IntegerNumber(1), true, "2147483648", false},
        {IntegerNumber(-2147483647 - 1), IntegerNumber(1), false, "-2147483649", false},
        {IntegerNumber(2147483646), IntegerNumber(1), true, "2147483647", true},
        {IntegerNumber(-5), IntegerNumber(7), false, "-12", true},
        {IntegerNumber(2), RealNumber(0.5L), true, "2.5", false},
        {RealNumber(2.25L), RealNumber(0.25L), true, "2.5", false},
    };
    for (const auto& c : cases) {
        // A copy, because the operation writes its result into the first operand.
        TNumberBuffer r = c.a;
        if (c.add)
            AddNumbers(r, c.b);
        else
            SubtractNumbers(r, c.b);
        EXPECT_EQ(FormatNumber(r, false), c.text);
        EXPECT_EQ(r.IsInteger(), c.integer) << c.text;
    }
}

TEST_F(NumberArithmeticTest, RealsToLongintsClampBySign)
{
    // Fractions are cut towards zero, so -3.9 gives -3. Both limits convert without error, and
    // 2147483648 is the first whole number above them. The lowest value is written as -2147483647
    // - 1 because 2147483648 does not fit an int.
    const struct {
        long double x;
        int32_t n;
        bool error;
    } cases[] = {
        {3.9L, 3, false},
        {-3.9L, -3, false},
        {2147483647.0L, 2147483647, false},
        {-2147483648.0L, -2147483647 - 1, false},
        {1e10L, 2147483647, true},
        {-1e10L, -2147483647 - 1, true},
        {2147483648.0L, 2147483647, true},
    };
    for (const auto& c : cases) {
        // Without this, the 27 from one overflowing row would hide a missing error in the next.
        ErrorCode = 0;
        EXPECT_EQ(NumberToLongint(RealNumber(c.x)), c.n) << static_cast<double>(c.x);
        EXPECT_EQ(ErrorCode, c.error ? 27 : 0) << static_cast<double>(c.x);
    }
}

TEST_F(NumberArithmeticTest, SignAndOrder)
{
    EXPECT_EQ(NumberSign(IntegerNumber(-3)), -1);
    EXPECT_EQ(NumberSign(RealNumber(0)), 0);
    // However small, a positive real has sign 1; there is no tolerance around zero.
    EXPECT_EQ(NumberSign(RealNumber(1e-30L)), 1);
    EXPECT_TRUE(NumberGreater(IntegerNumber(2), RealNumber(1.5L)));
    EXPECT_FALSE(NumberGreater(IntegerNumber(-1), IntegerNumber(1)));
}

// Runs f under an armed recovery point; the error code it ended with.
template <typename F> uint16_t ErrorOf(F f)
{
    // Armed before f runs, so that a fault inside it has somewhere to return to.
    CatchFrameArming arming;
    try {
        f();
    } catch (const CatchFrame&) {
        arming.Recover();
    }
    // When f ends normally this is whatever ErrorCode already held, so callers clear it before
    // each call.
    return ErrorCode;
}

TEST_F(NumberArithmeticTest, FloatingPointFaultsAreError28)
{
    const long double max = std::numeric_limits<long double>::max();
    // For a floating-point type min is the smallest positive normal value, not the most negative
    // one, so dividing it by 1e10 underflows.
    const long double tiny = std::numeric_limits<long double>::min();
    EXPECT_EQ(ErrorOf([&] { RealMultiply(max, 2); }), 28);
    ErrorCode = 0;
    EXPECT_EQ(ErrorOf([&] { RealDivide(tiny, 1e10L); }), 28);
    ErrorCode = 0;
    EXPECT_EQ(ErrorOf([&] { RealDivide(1, 0); }), 28);
    ErrorCode = 0;
    EXPECT_EQ(ErrorOf([&] { CheckedReal([](long double x) { return std::sqrt(x); }, -1.0L); }), 28);
    ErrorCode = 0;
    // The same overflow reached through AddNumbers, which shows that number buffers get the check
    // too.
    EXPECT_EQ(ErrorOf([&] {
                  TNumberBuffer a = RealNumber(max);
                  AddNumbers(a, RealNumber(max));
              }),
              28);
    ErrorCode = 0;
    // The counter-check: an ordinary sum raises nothing and leaves the code at 0.
    EXPECT_EQ(ErrorOf([&] { EXPECT_EQ(RealAdd(1, 2), 3); }), 0);
}

}  // namespace

}  // namespace kestrando

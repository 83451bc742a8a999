/*
 * Adds, subtracts, compares and converts number buffers, keeping to 32-bit integers while both
 * operands are integers and using 80-bit reals otherwise. Sums and differences are written back
 * into the first operand, so its kind can change from integer to real. A conversion out of range
 * sets ErrorCode and still answers a clamped value, so the answer alone does not show the failure.
 */
#include "interpreter/values/number_arithmetic.h"

#include <limits>

#include "interpreter/base/error_state.h"
#include "interpreter/values/real_arithmetic.h"

namespace kestrando {

namespace {

constexpr long double kLongintMin = std::numeric_limits<int32_t>::min();
constexpr long double kLongintMax = std::numeric_limits<int32_t>::max();

template <typename IntegerOp, typename RealOp>
void Combine(TNumberBuffer& a, const TNumberBuffer& b, IntegerOp integerOp, RealOp realOp)
{
    if (a.IsInteger() && b.IsInteger()) {
        int32_t result;
        // The builtins answer true on overflow, so only false stores the integer; 2147483647 + 1
        // falls through and becomes the real 2147483648.
        if (!integerOp(a.Integer(), b.Integer(), &result)) {
            a.SetInteger(result);
            return;
        }
    }
    a.SetReal(realOp(a.AsReal(), b.AsReal()));
}

}  // namespace

void AddNumbers(TNumberBuffer& a, const TNumberBuffer& b)
{
    Combine(
        a, b, [](int32_t x, int32_t y, int32_t* r) { return __builtin_add_overflow(x, y, r); }, RealAdd);
}

void SubtractNumbers(TNumberBuffer& a, const TNumberBuffer& b)
{
    Combine(
        a, b, [](int32_t x, int32_t y, int32_t* r) { return __builtin_sub_overflow(x, y, r); }, RealSubtract);
}

int32_t NumberToLongint(const TNumberBuffer& n)
{
    if (n.IsInteger())
        return n.Integer();
    const long double x = n.AsReal();
    if (x < kLongintMin) {
        ErrorCode = IntegerRangeError;
        return std::numeric_limits<int32_t>::min();
    }
    // Negated so that a NaN, which fails every comparison, ends here and never reaches the cast.
    if (!(x <= kLongintMax)) {
        ErrorCode = IntegerRangeError;
        return std::numeric_limits<int32_t>::max();
    }
    return static_cast<int32_t>(x);
}

int NumberSign(const TNumberBuffer& n)
{
    if (n.IsInteger())
        return (n.Integer() > 0) - (n.Integer() < 0);
    const long double x = n.AsReal();
    return (x > 0) - (x < 0);
}

bool NumberGreater(const TNumberBuffer& a, const TNumberBuffer& b)
{
    if (a.IsInteger() && b.IsInteger())
        return a.Integer() > b.Integer();
    return a.AsReal() > b.AsReal();
}

}  // namespace kestrando

#include "interpreter/values/real_arithmetic.h"

#include <cfenv>
#include <cfloat>
#include <cmath>

#include "interpreter/base/error_state.h"
#include "interpreter/heap/catch_frame.h"

namespace kestrando {

namespace {

constexpr int FaultFlags = FE_OVERFLOW | FE_UNDERFLOW | FE_INVALID | FE_DIVBYZERO;
// A fault before any recovery point is armed ends the program with this code.
constexpr uint16_t UnarmedFloatFault = 205;

}  // namespace

void ClearRealFlags() { std::feclearexcept(FE_ALL_EXCEPT); }

void CheckRealFlags()
{
    if (std::fetestexcept(FaultFlags) == 0)
        return;
    std::feclearexcept(FE_ALL_EXCEPT);
    ErrorCode = FloatFaultError;
    JumpToCatchFrame(UnarmedFloatFault);
}

namespace {

// The four operations first run unchecked. On finite operands, overflow, an invalid operation
// and division by zero leave no finite result, and underflow leaves one below the smallest
// normal; a zero is exact when the operation allows it (exactZero). Such a result raised no
// fault, so the flags need not be touched; any other is computed again through CheckedReal.
template <typename Op> long double Fast(Op op, long double a, long double b, bool exactZero)
{
    const long double r = op(a, b);
    if (std::isfinite(r) && (std::fabs(r) >= LDBL_MIN || (r == 0 && exactZero)))
        return r;
    return CheckedReal(op, a, b);
}

}  // namespace

long double RealAdd(long double a, long double b)
{
    return Fast([](long double x, long double y) { return x + y; }, a, b, true);
}

long double RealSubtract(long double a, long double b)
{
    return Fast([](long double x, long double y) { return x - y; }, a, b, true);
}

long double RealMultiply(long double a, long double b)
{
    return Fast([](long double x, long double y) { return x * y; }, a, b, a == 0 || b == 0);
}

long double RealDivide(long double a, long double b)
{
    return Fast([](long double x, long double y) { return x / y; }, a, b, a == 0);
}

}  // namespace kestrando

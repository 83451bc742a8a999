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

// The four operations first run unchecked. On finite operands, overflow, an invalid operation
// and division by zero leave no finite result, and underflow leaves one below the smallest
// normal (zero only from nonzero factors), so a result outside those cases raised no fault and
// the flags need not be touched. Any other result is computed again through CheckedReal.
long double RealAdd(long double a, long double b)
{
    const long double r = a + b;
    if (std::isfinite(r) && (std::fabs(r) >= LDBL_MIN || r == 0))
        return r;
    return CheckedReal([](long double x, long double y) { return x + y; }, a, b);
}

long double RealSubtract(long double a, long double b)
{
    const long double r = a - b;
    if (std::isfinite(r) && (std::fabs(r) >= LDBL_MIN || r == 0))
        return r;
    return CheckedReal([](long double x, long double y) { return x - y; }, a, b);
}

long double RealMultiply(long double a, long double b)
{
    const long double r = a * b;
    if (std::isfinite(r) && (std::fabs(r) >= LDBL_MIN || (r == 0 && (a == 0 || b == 0))))
        return r;
    return CheckedReal([](long double x, long double y) { return x * y; }, a, b);
}

long double RealDivide(long double a, long double b)
{
    const long double r = a / b;
    if (std::isfinite(r) && (std::fabs(r) >= LDBL_MIN || (r == 0 && a == 0)))
        return r;
    return CheckedReal([](long double x, long double y) { return x / y; }, a, b);
}

}  // namespace kestrando

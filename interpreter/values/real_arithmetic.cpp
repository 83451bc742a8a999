#include "interpreter/values/real_arithmetic.h"

#include <cfenv>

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

long double RealAdd(long double a, long double b)
{
    return CheckedReal([](long double x, long double y) { return x + y; }, a, b);
}

long double RealSubtract(long double a, long double b)
{
    return CheckedReal([](long double x, long double y) { return x - y; }, a, b);
}

long double RealMultiply(long double a, long double b)
{
    return CheckedReal([](long double x, long double y) { return x * y; }, a, b);
}

long double RealDivide(long double a, long double b)
{
    return CheckedReal([](long double x, long double y) { return x / y; }, a, b);
}

}  // namespace kestrando

#pragma once
// The checked kernel of real arithmetic: every real operation of the
// interpreter runs through CheckedReal, which raises error 28 through the
// recovery point when the operation overflowed, underflowed, was invalid
// or divided by zero. Floating-point exceptions themselves stay masked.

#include <cstdint>

#include "interpreter/base/error_codes.h"
namespace kestrando {

// Clears the floating-point exception flags.
void ClearRealFlags();
// Raises error 28 when an exception flag is set since ClearRealFlags.
void CheckRealFlags();

namespace real_arithmetic_detail {
// Keeps the compiler from moving the operation across the flag calls.
template <typename T> inline void Fence(T& value) { asm volatile("" : "+m"(value) : : "memory"); }
}  // namespace real_arithmetic_detail

// f(args...) computed between a clearing and a test of the flags.
template <typename F, typename... Args> long double CheckedReal(F f, Args... args)
{
    ClearRealFlags();
    (real_arithmetic_detail::Fence(args), ...);
    long double result = f(args...);
    real_arithmetic_detail::Fence(result);
    CheckRealFlags();
    return result;
}

long double RealAdd(long double a, long double b);
long double RealSubtract(long double a, long double b);
long double RealMultiply(long double a, long double b);
long double RealDivide(long double a, long double b);

}  // namespace kestrando

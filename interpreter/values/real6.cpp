#include "interpreter/values/real6.h"

#include <cmath>
#include <cstdint>

namespace kestrando {

namespace {

constexpr int ExponentBias = 129;
constexpr int FractionBits = 39;

Real6 Largest(bool negative)
{
    Real6 r{{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}};
    if (negative)
        r.Bytes[5] |= 0x80;
    return r;
}

}  // namespace

Real6 ToReal6(long double x)
{
    Real6 r{};
    if (x == 0 || std::isnan(x))
        return r;
    const bool negative = std::signbit(x);
    if (std::isinf(x))
        return Largest(negative);
    int exponent = 0;
    // m in [0.5, 1): the value is m * 2^exponent = (2m) * 2^(exponent - 1).
    const long double m = std::frexp(std::fabs(x), &exponent);
    long double scaled = std::ldexp(m * 2 - 1, FractionBits);
    uint64_t fraction = uint64_t(std::nearbyint(scaled));  // the default mode rounds a half to even
    int e = exponent - 1 + ExponentBias;
    if (fraction >> FractionBits) {
        fraction = 0;
        ++e;
    }
    if (e <= 0)
        return r;
    if (e > 255)
        return Largest(negative);
    r.Bytes[0] = uint8_t(e);
    for (int i = 1; i <= 5; ++i)
        r.Bytes[i] = uint8_t(fraction >> (8 * (i - 1)));
    r.Bytes[5] = uint8_t((r.Bytes[5] & 0x7F) | (negative ? 0x80 : 0));
    return r;
}

long double FromReal6(const Real6& r)
{
    if (r.Bytes[0] == 0)
        return 0;
    uint64_t fraction = 0;
    for (int i = 5; i >= 1; --i)
        fraction = (fraction << 8) | r.Bytes[i];
    fraction &= (uint64_t(1) << FractionBits) - 1;
    const long double value =
        std::ldexp(1 + std::ldexp(static_cast<long double>(fraction), -FractionBits), int(r.Bytes[0]) - ExponentBias);
    return (r.Bytes[5] & 0x80) ? -value : value;
}

long double RoundToReal6(long double x) { return FromReal6(ToReal6(x)); }

Real6 ClampToReal6(long double x)
{
    if (x < -Real6Limit)
        x = -Real6Limit;
    if (x > Real6Limit)
        x = Real6Limit;
    return ToReal6(x);
}

}  // namespace kestrando

#include "interpreter/values/real6.h"

#include <cstdint>
#include <cstring>
#include <limits>

namespace kestrando {

namespace {

static_assert(std::numeric_limits<long double>::digits == 64, "the x87 80-bit extended format");

constexpr int ExponentBias = 129;
constexpr int FractionBits = 39;
constexpr int ExtendedBias = 16383;
constexpr int ExtendedMaxExponent = 0x7FFF;
constexpr uint64_t IntegerBit = uint64_t(1) << 63;
// The 63 bits below the explicit integer bit of an extended mantissa, cut to the 39 of a Real6.
constexpr int DroppedBits = 63 - FractionBits;
constexpr uint64_t DroppedMask = (uint64_t(1) << DroppedBits) - 1;
constexpr uint64_t Half = uint64_t(1) << (DroppedBits - 1);

// The parts of an extended real: sign and 15-bit exponent, and the 64-bit mantissa.
struct TExtendedBits {
    uint64_t Mantissa;
    uint16_t SignExponent;
};

TExtendedBits BitsOf(long double x)
{
    unsigned char bytes[sizeof(long double)];
    std::memcpy(bytes, &x, sizeof bytes);
    TExtendedBits b{};
    std::memcpy(&b.Mantissa, bytes, 8);
    std::memcpy(&b.SignExponent, bytes + 8, 2);
    return b;
}

long double ExtendedOf(uint64_t mantissa, uint16_t signExponent)
{
    unsigned char bytes[sizeof(long double)] = {};
    std::memcpy(bytes, &mantissa, 8);
    std::memcpy(bytes + 8, &signExponent, 2);
    long double x;
    std::memcpy(&x, bytes, sizeof x);
    return x;
}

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
    const TExtendedBits b = BitsOf(x);
    const bool negative = (b.SignExponent & 0x8000) != 0;
    const int exponent = b.SignExponent & ExtendedMaxExponent;
    Real6 r{};
    // Zero, extended subnormals (far below the smallest Real6) and the unnormal encodings read as 0.
    if (exponent == 0 || (b.Mantissa & IntegerBit) == 0)
        return r;
    if (exponent == ExtendedMaxExponent)
        return b.Mantissa == IntegerBit ? Largest(negative) : r;  // an infinity, else a NaN
    uint64_t fraction = (b.Mantissa & ~IntegerBit) >> DroppedBits;
    const uint64_t dropped = b.Mantissa & DroppedMask;
    if (dropped > Half || (dropped == Half && (fraction & 1)))  // a half goes to the even neighbour
        ++fraction;
    int e = exponent - ExtendedBias + ExponentBias;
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
    const int exponent = r.Bytes[0] - ExponentBias + ExtendedBias;
    const uint16_t sign = (r.Bytes[5] & 0x80) ? 0x8000 : 0;
    return ExtendedOf(IntegerBit | (fraction << DroppedBits), uint16_t(sign | exponent));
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

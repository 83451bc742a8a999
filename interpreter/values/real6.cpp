#include "interpreter/values/real6.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>

namespace kestrando {

namespace {

static_assert(std::numeric_limits<long double>::digits == 64, "the x87 80-bit extended format");
static_assert(std::endian::native == std::endian::little, "a Real6 and an extended real read as little-endian");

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
    TExtendedBits b{};
    const auto* bytes = reinterpret_cast<const unsigned char*>(&x);
    std::memcpy(&b.Mantissa, bytes, 8);
    std::memcpy(&b.SignExponent, bytes + 8, 2);
    return b;
}

long double ExtendedOf(uint64_t mantissa, uint16_t signExponent)
{
    long double x = 0;
    auto* bytes = reinterpret_cast<unsigned char*>(&x);
    std::memcpy(bytes, &mantissa, 8);
    std::memcpy(bytes + 8, &signExponent, 2);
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
    const uint64_t bits = uint64_t(e) | fraction << 8 | uint64_t(negative) << 47;
    std::memcpy(r.Bytes, &bits, sizeof r.Bytes);
    return r;
}

long double FromReal6(const Real6& r)
{
    uint64_t bits = 0;
    std::memcpy(&bits, r.Bytes, sizeof r.Bytes);
    const int e = int(bits & 0xFF);
    if (e == 0)
        return 0;
    const uint64_t fraction = (bits >> 8) & ((uint64_t(1) << FractionBits) - 1);
    const uint16_t sign = (bits >> 47) ? 0x8000 : 0;
    return ExtendedOf(IntegerBit | (fraction << DroppedBits), uint16_t(sign | (e - ExponentBias + ExtendedBias)));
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

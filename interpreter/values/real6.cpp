#include "interpreter/values/real6.h"

#include <array>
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

constexpr uint64_t FractionMask = (uint64_t(1) << FractionBits) - 1;

// 2^(e - ExponentBias - FractionBits) for each exponent byte e: the weight of a significand's last bit.
constexpr auto SignificandScale = [] {
    std::array<long double, 256> scale{};
    long double p = 1;
    for (int i = 0; i < ExponentBias + FractionBits; ++i)
        p /= 2;
    for (size_t e = 0; e < scale.size(); ++e, p *= 2)
        scale[e] = p;
    return scale;
}();

// The six bytes as one integer, read as two loads that go straight to registers.
uint64_t BitsOf(const Real6& r)
{
    uint32_t low = 0;
    uint16_t high = 0;
    std::memcpy(&low, r.Bytes, 4);
    std::memcpy(&high, r.Bytes + 4, 2);
    return uint64_t(low) | uint64_t(high) << 32;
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
    const uint64_t bits = BitsOf(r);
    const unsigned e = unsigned(bits & 0xFF);
    if (e == 0)
        return 0;
    // The 40-bit significand times a power of two: both exact, and so is their product.
    const auto significand = int64_t(((bits >> 8) & FractionMask) | (uint64_t(1) << FractionBits));
    const long double value = static_cast<long double>(significand) * SignificandScale[e];
    return (bits >> 47) ? -value : value;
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

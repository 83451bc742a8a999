/*
 * Checks the conversions between the extended long double and the six-byte Real6 against slower
 * ones built on frexp and ldexp. Each value goes through ToReal6 and its reference, the six bytes
 * are compared, and both results are read back and compared bit for bit. Fixed cases pin rounding
 * and the ends of the range, seeded random values fill in between, and the last test holds
 * ClampToReal6 to its own limit.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

#include "interpreter/values/real6.h"

namespace kestrando {

namespace {

// The conversion by the maths library that the bit operations replace, kept as the reference.
Real6 ReferenceToReal6(long double x)
{
    Real6 r{};
    if (x == 0 || std::isnan(x))
        return r;
    const bool negative = std::signbit(x);
    if (std::isinf(x)) {
        // The largest value stands for infinity: exponent byte 255 and 39 one bits, with the top
        // bit of byte 5 for the sign.
        r = Real6{{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}};
        r.Bytes[5] = uint8_t(r.Bytes[5] | (negative ? 0x80 : 0));
        return r;
    }
    int exponent = 0;
    const long double m = std::frexp(std::fabs(x), &exponent);
    // frexp gives m in [0.5, 1), so m * 2 - 1 is the fraction without its leading one. For 100, m
    // is 0.78125 and exponent is 7, so the fraction is 0.5625 * 2^39 and e is 135. A half goes to
    // even in the default rounding mode.
    uint64_t fraction = uint64_t(std::nearbyint(std::ldexp(m * 2 - 1, 39)));
    int e = exponent - 1 + 129;
    // Rounding can reach 2^39, one bit too many. The carry comes before the range checks, so a
    // value just under 2^-128 still becomes the smallest Real6 instead of zero.
    if (fraction >> 39) {
        fraction = 0;
        ++e;
    }
    if (e <= 0)
        return r;
    if (e > 255)
        return ReferenceToReal6(negative ? -std::numeric_limits<long double>::infinity()
                                         : std::numeric_limits<long double>::infinity());
    r.Bytes[0] = uint8_t(e);
    for (int i = 1; i <= 5; ++i)
        r.Bytes[i] = uint8_t(fraction >> (8 * (i - 1)));
    r.Bytes[5] = uint8_t((r.Bytes[5] & 0x7F) | (negative ? 0x80 : 0));
    return r;
}

long double ReferenceFromReal6(const Real6& r)
{
    if (r.Bytes[0] == 0)
        return 0;
    uint64_t fraction = 0;
    for (int i = 5; i >= 1; --i)
        fraction = (fraction << 8) | r.Bytes[i];
    // Bit 39 is the sign, read in with byte 5, and must not count as fraction.
    fraction &= (uint64_t(1) << 39) - 1;
    const long double value =
        std::ldexp(1 + std::ldexp(static_cast<long double>(fraction), -39), int(r.Bytes[0]) - 129);
    return (r.Bytes[5] & 0x80) ? -value : value;
}

// The ten bytes that hold an extended real's value.
bool SameBits(long double a, long double b) { return std::memcmp(&a, &b, 10) == 0; }

long double Extended(uint64_t mantissa, uint16_t signExponent)
{
    unsigned char bytes[sizeof(long double)] = {};
    std::memcpy(bytes, &mantissa, 8);
    std::memcpy(bytes + 8, &signExponent, 2);
    long double x;
    std::memcpy(&x, bytes, sizeof x);
    return x;
}

void ExpectSameAsReference(long double x)
{
    const Real6 got = ToReal6(x);
    const Real6 want = ReferenceToReal6(x);
    ASSERT_EQ(0, std::memcmp(got.Bytes, want.Bytes, 6)) << "ToReal6 of " << x;
    ASSERT_TRUE(SameBits(FromReal6(got), ReferenceFromReal6(want))) << "FromReal6 of " << x;
}

constexpr long double Largest = 0x1.fffffffffep126L;  // (2 - 2^-39) * 2^126
constexpr long double Smallest = 0x1p-128L;

TEST(Real6Test, RoundingCases)
{
    struct Case {
        long double value;
        long double readsBack;
    };
    const Case cases[] = {
        {0, 0},
        {-0.0L, 0},
        {1, 1},
        {-1, -1},
        {100, 100},
        {1 + 0x1p-40L, 1},  // a half to the even neighbour
        {1 + 3 * 0x1p-40L, 1 + 0x1p-38L},
        {1 + 0x1p-40L + 0x1p-63L, 1 + 0x1p-39L},
        {-(1 + 0x1p-40L), -1},
        {-(1 + 3 * 0x1p-40L), -(1 + 0x1p-38L)},
        {2 - 0x1p-41L, 2},  // the fraction carries into the exponent
        {0.1L, 0x1.999999999ap-4L},
        {Largest, Largest},
        {-Largest, -Largest},
        {0x1.ffffffffffp126L, Largest},  // rounds up beyond the range: the largest
        {0x1p127L, Largest},
        {-1e4000L, -Largest},
        {Real6Limit, 0xf.fc99e3c67p+123L},
        {Smallest, Smallest},
        {-Smallest, -Smallest},
        {Smallest - 0x1p-170L, Smallest},  // rounds up into the range
        {0x1p-129L, 0},
        {-0x1p-129L, 0},
        {std::numeric_limits<long double>::min(), 0},
        {std::numeric_limits<long double>::denorm_min(), 0},
        {std::numeric_limits<long double>::infinity(), Largest},
        {-std::numeric_limits<long double>::infinity(), -Largest},
        {std::numeric_limits<long double>::quiet_NaN(), 0},
        {-std::numeric_limits<long double>::quiet_NaN(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value);
        ExpectSameAsReference(c.value);
        // Comparing bits makes a negative zero in place of 0 fail, which == would let pass.
        EXPECT_TRUE(SameBits(RoundToReal6(c.value), c.readsBack)) << RoundToReal6(c.value);
    }
}

TEST(Real6Test, RandomValuesMatchTheReference)
{
    std::mt19937_64 random(17);
    // Exponents over the whole Real6 range and past both ends; the dropped bits often exactly a half.
    for (int i = 0; i < 200000; ++i) {
        uint64_t mantissa = random() | (uint64_t(1) << 63);
        // Of the 64 mantissa bits one is the leading one, 39 are kept and 24 dropped. Clearing
        // those 24 and setting bit 23 leaves exactly a half; setting all 24 leaves just under a
        // whole unit.
        switch (i % 4) {
        case 0:
            mantissa = (mantissa & ~((uint64_t(1) << 24) - 1)) | (uint64_t(1) << 23);
            break;
        case 1:
            mantissa |= (uint64_t(1) << 24) - 1;
            break;
        default:
            break;
        }
        // The leading bit gets exponents from -135 to 134, where Real6 holds -128 to 126.
        const int exponent = 16383 + int(random() % 270) - 135;
        const uint16_t sign = uint16_t((i & 8) ? 0x8000 : 0);
        ExpectSameAsReference(Extended(mantissa, uint16_t(sign | unsigned(exponent))));
    }
    for (int i = 0; i < 20000; ++i) {
        const uint64_t bits = random();
        Real6 r{};
        std::memcpy(r.Bytes, &bits, 6);
        ASSERT_TRUE(SameBits(FromReal6(r), ReferenceFromReal6(r)));
    }
}

TEST(Real6Test, ClampsToTheLimit)
{
    // ToReal6 would turn 1e39 into Largest; the clamp stops at Real6Limit, which is a little
    // lower.
    EXPECT_TRUE(SameBits(FromReal6(ClampToReal6(1e39L)), RoundToReal6(Real6Limit)));
    EXPECT_TRUE(SameBits(FromReal6(ClampToReal6(-1e39L)), RoundToReal6(-Real6Limit)));
    EXPECT_TRUE(SameBits(FromReal6(ClampToReal6(12.5L)), 12.5L));
}

}  // namespace

}  // namespace kestrando

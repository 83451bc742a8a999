/*
 * Expands a binary real into its exact decimal digits and rounds such digits. The value is split
 * into an integer times a power of two, and a big integer in base 10^9 absorbs that power, so no
 * floating-point rounding enters the digits. Rounding then works on the digit string alone and
 * adjusts the decimal point on a carry.
 */
#include "interpreter/values/decimal_digits.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace kestrando {

namespace {

constexpr uint32_t LimbBase = 1000000000;  // nine decimal digits per limb
constexpr uint32_t FivePower13 = 1220703125;
constexpr int TwoPowerStep = 31;

// A non-negative integer in base 10^9, least significant limb first.
class BigDecimal {
public:
    explicit BigDecimal(uint64_t n)
    {
        do {
            limbs_.push_back(static_cast<uint32_t>(n % LimbBase));
            n /= LimbBase;
        } while (n != 0);
    }

    void Multiply(uint32_t factor)
    {
        uint64_t carry = 0;
        for (uint32_t& limb : limbs_) {
            // A limb below 10^9 times a 32-bit factor, plus the carry, fits in 64 bits. The carry
            // left at the end may exceed one limb, hence the loop that follows.
            const uint64_t t = uint64_t{limb} * factor + carry;
            limb = static_cast<uint32_t>(t % LimbBase);
            carry = t / LimbBase;
        }
        while (carry != 0) {
            limbs_.push_back(static_cast<uint32_t>(carry % LimbBase));
            carry /= LimbBase;
        }
    }

    std::string ToString() const
    {
        std::string s = std::to_string(limbs_.back());
        for (auto it = limbs_.rbegin() + 1; it != limbs_.rend(); ++it) {
            const std::string part = std::to_string(*it);
            // Lower limbs need their leading zeros: limbs 5 and 1 read 1000000005.
            s.append(9 - part.size(), '0');
            s += part;
        }
        return s;
    }

private:
    std::vector<uint32_t> limbs_;
};

void TrimTrailingZeros(std::string& s)
{
    while (!s.empty() && s.back() == '0')
        s.pop_back();
}

}  // namespace

DecimalDigits ExactDecimalDigits(long double x)
{
    DecimalDigits d;
    x = std::fabs(x);
    if (x == 0)
        return d;
    // x = m * 2^e with a 64-bit integer m.
    int exponent = 0;
    const long double fraction = std::frexp(x, &exponent);
    uint64_t m = static_cast<uint64_t>(std::ldexp(fraction, 64));
    int e = exponent - 64;
    // Ends because m is not zero here. For 0.75 it leaves m = 3 and e = -2; then 3 * 25 = 75 with
    // two fraction digits gives "75" and Point 0.
    while ((m & 1) == 0) {
        m >>= 1;
        ++e;
    }
    BigDecimal n(m);
    int fractionDigits = 0;
    if (e > 0) {
        for (; e >= TwoPowerStep; e -= TwoPowerStep)
            n.Multiply(uint32_t{1} << TwoPowerStep);
        if (e > 0)
            n.Multiply(uint32_t{1} << e);
    } else {
        // m / 2^k = m * 5^k / 10^k
        fractionDigits = -e;
        int k = -e;
        for (; k >= 13; k -= 13)
            n.Multiply(FivePower13);
        uint32_t rest = 1;
        // At most 12 factors remain, and 5^12 still fits in 32 bits.
        for (; k > 0; --k)
            rest *= 5;
        n.Multiply(rest);
    }
    d.Digits = n.ToString();
    // The point is set before trimming, since dropped zeros still count as places: 100 gives "1"
    // with Point 3.
    d.Point = static_cast<int>(d.Digits.size()) - fractionDigits;
    TrimTrailingZeros(d.Digits);
    return d;
}

void RoundDecimalDigits(DecimalDigits& d, int keep)
{
    if (keep >= static_cast<int>(d.Digits.size()))
        return;
    if (keep < 0) {
        d.Digits.clear();
        return;
    }
    const bool up = d.Digits[keep] >= '5';
    d.Digits.resize(keep);
    if (up) {
        // Nines turn to zeros until a digit can take the carry. "996" kept to 2 becomes "00",
        // gains a leading 1 and ends as "1" with Point one higher.
        int i = keep - 1;
        while (i >= 0 && d.Digits[i] == '9')
            d.Digits[i--] = '0';
        if (i >= 0) {
            ++d.Digits[i];
        } else {
            d.Digits.insert(d.Digits.begin(), '1');
            ++d.Point;
        }
    }
    TrimTrailingZeros(d.Digits);
}

}  // namespace kestrando

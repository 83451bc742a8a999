/*
 * Turns number buffers into text, working on the decimal digits of a real and a count of the
 * digits before its point. Reals are rounded first and laid out afterwards, in fixed or exponent
 * notation by magnitude. The text is built with a period throughout, and DecimalSeparator replaces
 * it only at the end.
 */
#include "interpreter/values/number_format.h"

#include <algorithm>
#include <cmath>

#include "interpreter/values/decimal_digits.h"

namespace kestrando {

char DecimalSeparator = '.';
uint8_t RealDecimals = 2;

namespace {

constexpr int SignificantDigits = 18;
constexpr int TinySignificantDigits = 15;
constexpr int MaxFixedDecimals = 18;
constexpr long double kExponentNotationFrom = 1e36L;

std::string FixedText(bool negative, const DecimalDigits& d, int decimals)
{
    std::string s = negative ? "-" : "";
    // Positions past the stored digits read as zeros, which pads large numbers and short
    // fractions.
    auto digit = [&d](int i) { return i < static_cast<int>(d.Digits.size()) ? d.Digits[i] : '0'; };
    if (d.Point <= 0) {
        s += '0';
    } else {
        for (int i = 0; i < d.Point; ++i)
            s += digit(i);
    }
    if (decimals > 0) {
        s += '.';
        for (int i = 0; i < decimals; ++i) {
            // A negative index is a zero between the point and the first digit: 0.05 has digits 5
            // and Point -1, so its decimals are 0, then 5.
            const int index = d.Point + i;
            s += index < 0 ? '0' : digit(index);
        }
    }
    return s;
}

// Exponent notation as the user sees it: 1.5e40, -2e-20.
std::string ExponentText(bool negative, DecimalDigits d, int significant)
{
    RoundDecimalDigits(d, significant);
    std::string s = negative ? "-" : "";
    s += d.Digits[0];
    if (d.Digits.size() > 1) {
        s += '.';
        s.append(d.Digits, 1);
    }
    s += 'e';
    s += std::to_string(d.Point - 1);
    return s;
}

void TrimFraction(std::string& s)
{
    // Without a point the final zeros carry value, and 100 would shrink to 1.
    if (s.find('.') == std::string::npos)
        return;
    while (s.back() == '0')
        s.pop_back();
    if (s.back() == '.')
        s.pop_back();
}

std::string NonFiniteText(long double x)
{
    if (std::isnan(x))
        return "nan";
    return x < 0 ? "-inf" : "inf";
}

}  // namespace

std::string FormatFixed(long double x, int decimals)
{
    DecimalDigits d = ExactDecimalDigits(x);
    // 123.456 with 2 decimals keeps 3 + 2 = 5 digits, giving 123.46.
    RoundDecimalDigits(d, std::min(SignificantDigits, d.Point + decimals));
    return FixedText(std::signbit(x), d, decimals);
}

std::string FormatNumber(const TNumberBuffer& number, bool fixed)
{
    if (number.IsInteger())
        return std::to_string(number.Integer());
    const long double x = number.Real();
    if (!std::isfinite(x))
        return NonFiniteText(x);
    const bool negative = std::signbit(x);
    const DecimalDigits exact = ExactDecimalDigits(x);
    std::string s;
    if (std::fabs(x) >= kExponentNotationFrom) {
        s = ExponentText(negative, exact, SignificantDigits);
    } else {
        s = FormatFixed(x, fixed ? std::min<int>(RealDecimals, MaxFixedDecimals) : MaxFixedDecimals);
        TrimFraction(s);
        // A nonzero real that vanishes at 18 decimals, such as 1e-20, is shown in exponent
        // notation; with fixed set it stays 0.
        if (!fixed && (s == "0" || s == "-0") && x != 0)
            s = ExponentText(negative, exact, TinySignificantDigits);
    }
    std::replace(s.begin(), s.end(), '.', DecimalSeparator);
    if (s == "-0")
        s.erase(0, 1);
    return s;
}

}  // namespace kestrando

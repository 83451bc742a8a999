/*
 * Checks and reads numbers in text, with separate routines for syntax, 32-bit integers and 80-bit
 * reals. TextToNumber answers short runs of digits directly, looks up other texts of up to 15
 * characters in the ReadTexts cache, and otherwise tries the integer reading before the real one.
 * Both the syntax check and the real reading depend on the shared DecimalSeparator, which is why
 * cache entries record it. ReadLongint and ReadReal answer 0 for success, the reverse of the
 * functions that answer bool.
 */
#include "interpreter/values/number_parse.h"

#include <array>
#include <cmath>
#include <string>

#include "interpreter/values/number_format.h"

namespace kestrando {

namespace {

constexpr int MaxExponent = 4998;
constexpr int LargestExactPowerOfTen = 27;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Texts read lately by TextToNumber, in slots by a hash of the text. The reading of a text
// depends on nothing but the text and DecimalSeparator, so an entry holds while its separator
// is the current one.
constexpr size_t ReadTextLength = 15;
struct TReadText {
    uint8_t Length = 0;  // 0: an empty slot
    char Separator = 0;
    bool Reads = false;
    std::array<char, ReadTextLength> Text{};
    TNumberBuffer Number;
};
constexpr size_t ReadTextSlots = 64;
std::array<TReadText, ReadTextSlots> ReadTexts;

size_t ReadTextSlot(std::string_view text)
{
    // FNV-1a over the bytes; the upper half is folded in because the slot comes from the low six
    // bits alone.
    uint32_t hash = 2166136261u;
    for (const char c : text)
        hash = (hash ^ static_cast<uint8_t>(c)) * 16777619u;
    return (hash ^ (hash >> 16)) % ReadTextSlots;
}

bool ReadTextAsNumber(std::string_view text, TNumberBuffer& number);

int HexDigitValue(char c)
{
    if (IsDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool IsPoint(char c) { return c == '.' || c == DecimalSeparator; }

// Answers the first index at or after i that holds no digit. An answer equal to i means there was
// none, which is how IsNumberText insists on digits.
size_t SkipDigits(std::string_view text, size_t i)
{
    while (i < text.size() && IsDigit(text[i]))
        ++i;
    return i;
}

// 10^k for k >= 0; exact up to 10^27.
long double PowerOfTen(int k)
{
    if (k <= LargestExactPowerOfTen) {
        long double p = 1;
        for (int i = 0; i < k; ++i)
            p *= 10;
        return p;
    }
    return std::pow(10.0L, static_cast<long double>(k));
}

long double ScaleByPowerOfTen(long double x, int k)
{
    // Two steps keep the power itself inside the range of reals.
    constexpr int kStep = 4000;
    if (k > kStep)
        return ScaleByPowerOfTen(x * PowerOfTen(kStep), k - kStep);
    if (k < -kStep)
        return ScaleByPowerOfTen(x / PowerOfTen(kStep), k + kStep);
    // A negative k divides, because 10^-k has no exact binary form: 0.5 is computed as 5 / 10, not
    // as 5 times an inexact 0.1.
    return k >= 0 ? x * PowerOfTen(k) : x / PowerOfTen(-k);
}

}  // namespace

bool IsNumberText(std::string_view text)
{
    if (text.size() == 1)
        return IsDigit(text[0]);
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    const size_t digitsStart = i;
    i = SkipDigits(text, i);
    if (i > digitsStart) {
        // Digits after the point are optional here, so "5." passes.
        if (i < text.size() && IsPoint(text[i]))
            i = SkipDigits(text, i + 1);
    } else {
        // Only an unsigned number may begin with its point.
        if (digitsStart != 0 || i >= text.size() || !IsPoint(text[i]))
            return false;
        const size_t fractionStart = i + 1;
        i = SkipDigits(text, fractionStart);
        if (i == fractionStart)
            return false;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        const size_t exponentStart = i;
        i = SkipDigits(text, i);
        if (i == exponentStart)
            return false;
    }
    return i == text.size();
}

size_t ReadLongint(std::string_view text, int32_t& n)
{
    size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    const bool hex = i < text.size() && text[i] == '$';
    if (hex)
        ++i;
    // A text that ends before its first digit fails one past its end: "-$" answers 3.
    if (i >= text.size())
        return i + 1;
    uint64_t value = 0;
    // Hexadecimal may fill all 32 bits, so $FFFFFFFF reads as -1. A negative decimal may go one
    // further than a positive one, to reach -2147483648.
    const uint64_t limit = hex ? 0xFFFFFFFFu : negative ? 2147483648u : 2147483647u;
    for (; i < text.size(); ++i) {
        const int digit = hex ? HexDigitValue(text[i]) : IsDigit(text[i]) ? text[i] - '0' : -1;
        if (digit < 0)
            return i + 1;
        value = value * (hex ? 16 : 10) + digit;
        // Tested at every digit, so value is below 2^32 before each multiplication and cannot wrap
        // in 64 bits, however long the text.
        if (value > limit)
            return i + 1;
    }
    const uint32_t bits = static_cast<uint32_t>(value);
    // Negating as unsigned is defined for 2147483648 too, where negating an int32_t would
    // overflow.
    n = static_cast<int32_t>(negative ? 0u - bits : bits);
    return 0;
}

size_t ReadReal(std::string_view text, long double& x)
{
    size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    long double mantissa = 0;
    int scale = 0;
    bool any = false;
    for (; i < text.size() && IsDigit(text[i]); ++i, any = true)
        mantissa = mantissa * 10 + (text[i] - '0');
    if (i < text.size() && text[i] == '.') {
        any = true;
        // Decimals join the mantissa and lower the scale: 1.25 becomes 125 with scale -2.
        for (++i; i < text.size() && IsDigit(text[i]); ++i, --scale)
            mantissa = mantissa * 10 + (text[i] - '0');
    }
    if (!any)
        return i + 1;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        int32_t exponent = 0;
        // The exponent follows the integer syntax, hexadecimal included, so "1e$10" is 1e16.
        // ReadLongint counts from the character after the e, hence the i + 1 added to its answer.
        const size_t failed = ReadLongint(text.substr(i + 1), exponent);
        if (failed != 0)
            return i + 1 + failed;
        if (exponent < -MaxExponent || exponent > MaxExponent)
            return i + 2;
        scale += exponent;
        i = text.size();
    }
    if (i < text.size())
        return i + 1;
    const long double value = ScaleByPowerOfTen(mantissa, scale);
    // Too large for a real. A digit or period was read by now, so the size is at least 1 and
    // cannot pass for the 0 of success.
    if (std::isinf(value))
        return text.size();
    x = negative ? -value : value;
    return 0;
}

bool TextToNumber(std::string_view text, TNumberBuffer& number)
{
    if (text.empty())
        return false;
    // Up to nine decimal digits always make an integer.
    if (text.size() <= 9) {
        // Nine digits reach at most 999999999, so this sum cannot overflow an int32_t.
        int32_t digits = 0;
        size_t i = 0;
        for (; i < text.size() && IsDigit(text[i]); ++i)
            digits = digits * 10 + (text[i] - '0');
        if (i == text.size()) {
            number.SetInteger(digits);
            return true;
        }
    }
    // An entry has room for 15 characters; longer texts are read afresh each time.
    if (text.size() > ReadTextLength)
        return ReadTextAsNumber(text, number);
    TReadText& entry = ReadTexts[ReadTextSlot(text)];
    // Empty texts have already returned, so a Length of 0 never matches and an unused slot is
    // filled. A different text in the same slot is simply replaced.
    if (entry.Length != text.size() || entry.Separator != DecimalSeparator ||
        text != std::string_view(entry.Text.data(), entry.Length)) {
        entry.Length = static_cast<uint8_t>(text.size());
        entry.Separator = DecimalSeparator;
        text.copy(entry.Text.data(), text.size());
        // Failures are kept as well, so a word that is no number is not parsed again while its
        // entry lasts.
        entry.Reads = ReadTextAsNumber(text, entry.Number);
    }
    // On failure number keeps what the caller had in it.
    if (entry.Reads)
        number = entry.Number;
    return entry.Reads;
}

namespace {

bool ReadTextAsNumber(std::string_view text, TNumberBuffer& number)
{
    int32_t n = 0;
    // Integers come first so that they stay exact; 3000000000 exceeds the limit there and is read
    // as a real.
    if (ReadLongint(text, n) == 0) {
        number.SetInteger(n);
        return true;
    }
    std::string s(text);
    if (const size_t at = s.find(DecimalSeparator); at != std::string::npos)
        s[at] = '.';
    // ReadReal would take a lone point as 0.
    if (s == ".")
        return false;
    long double x = 0;
    if (ReadReal(s, x) != 0)
        return false;
    number.SetReal(x);
    return true;
}

}  // namespace

}  // namespace kestrando

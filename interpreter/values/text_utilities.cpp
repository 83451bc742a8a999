/*
 * Converts numbers to text and back, and trims or changes the case of short strings. The two
 * readers drop trailing blanks and leave the parsing to ReadLongint and ReadReal, whose result of
 * 0 means success and any other result is the failing position. Nothing here keeps state between
 * calls.
 */
#include "interpreter/values/text_utilities.h"

#include "interpreter/values/number_format.h"
#include "interpreter/values/number_parse.h"

namespace kestrando {

namespace {

constexpr std::string_view HexDigits = "0123456789ABCDEF";

std::string_view WithoutTrailingBlanks(std::string_view s)
{
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

// The cast matters where char is signed: codes from 128 up would be negative there and count as
// blanks.
bool IsBlankOrControl(char c) { return static_cast<uint8_t>(c) <= 32; }

template <typename Map> std::string MapText(std::string_view t, Map map)
{
    std::string s(t);
    for (char& c : s)
        c = static_cast<char>(map(static_cast<uint8_t>(c)));
    return s;
}

}  // namespace

std::string HexWord(uint16_t w)
{
    std::string s(4, '0');
    // Digits are filled from the right, lowest four bits first: 0x1A2B puts B in s[3], then 2, A
    // and 1.
    for (int i = 3; i >= 0; --i, w >>= 4)
        s[i] = HexDigits[w & 0xF];
    return s;
}

std::string HexLong(uint32_t n) { return HexWord(static_cast<uint16_t>(n >> 16)) + HexWord(static_cast<uint16_t>(n)); }

bool TextToInt(std::string_view s, int16_t& n)
{
    int32_t value = 0;
    const size_t failed = ReadLongint(WithoutTrailingBlanks(s), value);
    // A value beyond 16 bits still succeeds: 65535 is stored as -1.
    n = static_cast<int16_t>(failed == 0 ? value : static_cast<int32_t>(failed));
    return failed == 0;
}

bool TextToReal(std::string_view s, long double& x)
{
    long double value = 0;
    const size_t failed = ReadReal(WithoutTrailingBlanks(s), value);
    x = failed == 0 ? value : static_cast<long double>(failed);
    return failed == 0;
}

std::string IntToText(int32_t n) { return std::to_string(n); }

std::string RealToText(long double x, int width, int decimals)
{
    std::string s = FormatFixed(x, decimals);
    // The cast makes this a signed comparison, so a negative width pads nothing; text longer than
    // width is kept whole.
    if (static_cast<int>(s.size()) < width)
        s.insert(0, width - s.size(), ' ');
    return s;
}

std::string TrimBlanks(std::string_view t)
{
    while (!t.empty() && IsBlankOrControl(t.front()))
        t.remove_prefix(1);
    while (!t.empty() && IsBlankOrControl(t.back()))
        t.remove_suffix(1);
    return std::string(t);
}

std::string UpCaseText(std::string_view t) { return MapText(t, UpCaseChar); }

std::string LowCaseText(std::string_view t) { return MapText(t, LowCaseChar); }

}  // namespace kestrando

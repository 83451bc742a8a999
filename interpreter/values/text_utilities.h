#pragma once
// Small operations on strings of at most 255 characters.

#include <cstdint>
#include <string>
#include <string_view>

#include "native/code_page_case.h"

namespace kestrando {

// Four upper-case hexadecimal digits, most significant first.
std::string HexWord(uint16_t w);
// Eight hexadecimal digits: the high word, then the low word.
std::string HexLong(uint32_t n);

// Reads a 32-bit integer (trailing blanks allowed) and keeps its low 16 bits;
// on failure n is the 1-based position of the first unreadable character.
bool TextToInt(std::string_view s, int16_t& n);
// Reads a real with a period (trailing blanks allowed); on failure x is
// the position of the failing character.
bool TextToReal(std::string_view s, long double& x);

std::string IntToText(int32_t n);
// x in fixed notation with decimals decimals, right-aligned in width.
std::string RealToText(long double x, int width, int decimals);

// t without its leading and trailing characters of code 32 or less.
std::string TrimBlanks(std::string_view t);

std::string UpCaseText(std::string_view t);
std::string LowCaseText(std::string_view t);

}  // namespace kestrando

#pragma once
// Reading numbers from text.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "interpreter/values/number_buffer.h"

namespace kestrando {

// The syntax of typed numbers: [sign] digits [point digits] [exponent], or
// point digits [exponent]; the point is a period or DecimalSeparator.
bool IsNumberText(std::string_view text);

// Reads a 32-bit integer: leading blanks, an optional sign, then decimal
// digits or "$" and hexadecimal digits, nothing after. Answers 0 on success,
// else the 1-based position of the first character that could not be read.
size_t ReadLongint(std::string_view text, int32_t& n);

// Reads an 80-bit real with a period as the decimal point: leading blanks,
// an optional sign, digits with an optional period (one of them present),
// then optionally "e" and an exponent in the integer syntax (-4998 to 4998).
// Answers 0 on success, else the 1-based position of the failing character.
size_t ReadReal(std::string_view text, long double& x);

// The arithmetic reading of a word's text: an integer, else a real with
// the first DecimalSeparator taken as the period.
bool TextToNumber(std::string_view text, TNumberBuffer& number);

}  // namespace kestrando

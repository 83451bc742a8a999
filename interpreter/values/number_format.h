#pragma once
// Numbers as text.

#include <cstdint>
#include <string>

#include "interpreter/values/number_buffer.h"

namespace kestrando {

// The decimal separator the user reads and writes (the period is accepted
// in input whatever it is).
extern char DecimalSeparator;
// Decimals of fixed formatting (0 to 20).
extern uint8_t RealDecimals;

// The text of a number: integers in decimal; reals with at most 18
// significant digits, rounded half up, in fixed notation (RealDecimals
// decimals when fixed is set) or in exponent notation.
std::string FormatNumber(const TNumberBuffer& number, bool fixed);

// x in fixed notation with a period and exactly decimals decimals, at most
// 18 significant digits rounded half up, zeros beyond them.
std::string FormatFixed(long double x, int decimals);

}  // namespace kestrando

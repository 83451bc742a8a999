#pragma once
// Arithmetic on number buffers: integers stay exact in 32 bits and go on
// in reals when a result does not fit.

#include <cstdint>

#include "interpreter/base/error_codes.h"
#include "interpreter/values/number_buffer.h"

namespace kestrando {

// a := a + b, a := a - b.
void AddNumbers(TNumberBuffer& a, const TNumberBuffer& b);
void SubtractNumbers(TNumberBuffer& a, const TNumberBuffer& b);

// Integers unchanged; reals truncated toward zero. A real beyond the 32-bit
// range sets error 27 (the caller names the datum) and answers the nearest
// 32-bit integer of its sign.
int32_t NumberToLongint(const TNumberBuffer& n);

// -1, 0 or 1.
int NumberSign(const TNumberBuffer& n);
// a > b: integers as signed 32-bit values, anything else as reals.
bool NumberGreater(const TNumberBuffer& a, const TNumberBuffer& b);

}  // namespace kestrando

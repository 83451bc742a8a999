#pragma once
// .and, .or, .xor and .not on 16-bit unsigned integers.

#include <cstdint>

#include "interpreter/base/heap_value.h"

namespace kestrando {

TValue BitPrimitive(uint16_t code, uint8_t count);

}  // namespace kestrando

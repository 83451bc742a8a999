#pragma once

#include <cstdint>

#include "interpreter/base/heap_value.h"

namespace kestrando {

TValue systemmetrics(uint16_t code, uint8_t count);
// The clipboard's formats in its order: 1 text, 2 an image, a format of the program's own by name.
TValue clipboard(uint16_t code, uint8_t count);

}  // namespace kestrando

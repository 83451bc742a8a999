#pragma once

#include <cstdint>

#include "interpreter/base/heap_value.h"

namespace kestrando {

// loadproblem name [geometry] and closeproblem name (the empty list: all).
TValue loadproblem(uint16_t code, uint8_t count);
TValue closeproblem(uint16_t code, uint8_t count);

}  // namespace kestrando

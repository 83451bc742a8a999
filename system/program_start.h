#pragma once

#include <cstdint>

#include "interpreter/base/heap_value.h"

namespace kestrando {

// runprogram: starts the command line as a program of its own, without a shell; answers 33
// when it started, else 2.
TValue runprogram(uint16_t code, uint8_t count);

}  // namespace kestrando

#pragma once

// Values as the text that type prints, for the text the turtles write.

#include <cstdint>
#include <string>

#include "interpreter/base/heap_value.h"

namespace kestrando {

// The printed form of the value within budget characters.
std::string FormatValueText(TValue value, uint16_t budget);

}  // namespace kestrando

#pragma once
// The four coordinates at the front of a placement list (button panel, main window).

#include <array>
#include <cstdint>
#include <optional>

#include "interpreter/base/heap_value.h"

namespace kestrando {

// Reads the first four items of the list at cell as integers from -32767 to 32767 and leaves
// cell at the rest; nullopt with the range error pending when one is not.
std::optional<std::array<int32_t, 4>> ReadCoordinates(TValue& cell);

}  // namespace kestrando

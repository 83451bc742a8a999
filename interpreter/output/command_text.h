#pragma once
// A Logo value as one line of command text.

#include <cstddef>
#include <string>

#include "interpreter/base/error_codes.h"
#include "interpreter/base/heap_value.h"

namespace kestrando {

constexpr size_t CommandTextLimit = 254;

// The value in print form (a list without its outer brackets); a text longer
// than CommandTextLimit is error 5122 naming the value, and answers "".
// The selected output channel is kept.
std::string DatumToCommandText(TValue value);

}  // namespace kestrando

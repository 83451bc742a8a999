#pragma once

// The pen and fill settings of the told turtles: patterns, pen words, fill
// colour and fill mode.

#include <cstdint>

#include "interpreter/base/heap_value.h"

namespace kestrando {

// The pen state 0-3 that a word names (any name of penup, pendown,
// penreverse or penerase); false when it names none of them.
bool PenStateOfWord(TValue word, uint8_t& state);
// The symbol of the pen primitive of the state, as the selector asks for
// its name; the empty list when none.
TValue PenWord(uint8_t state, uint8_t selector);

void InstallPenSettingPrimitives();

}  // namespace kestrando

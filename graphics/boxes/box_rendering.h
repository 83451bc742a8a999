#pragma once

// The picture of a box turtle: frame, title bar, the text of its variable or
// a slider's groove and knob, drawn into the one phase.

#include "interpreter/base/heap_value.h"

namespace kestrando {

// The box's one-phase image (EmptyImage for a variable without a value). A
// slider's value is made an integer in its range and stored back.
TValue RenderBox(TValue turtle, TValue symbol);

}  // namespace kestrando

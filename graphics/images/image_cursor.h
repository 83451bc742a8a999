#pragma once

// The graphics window's mouse cursor chosen by number or made from the first
// two phases of an image.

#include "interpreter/base/heap_value.h"

namespace kestrando {

// Cursor 0..15. When a cursor cannot be made, error 261 and the old one stays.
void SetMouseCursorNumber(int number);
// Phase 1 shown normally, phase 2 (or 1) while the left button is held; an
// image without phases selects cursor 11.
void SetMouseCursorImage(TValue image);

}  // namespace kestrando

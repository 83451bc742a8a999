#pragma once

// The rectangle inputs of window, wrap, loadscreen, savescreen, inside? and
// the others: a point, with another point or a width and height, in world
// units, turned into picture pixels within the drawing area.

#include "graphics/sprite_compositor.h"
#include "interpreter/base/heap_value.h"

namespace kestrando {

// Left <= right and top <= bottom, inclusive. False with the list error,
// error 3074 (datum the input) for a list of another shape, or the range
// error of a number outside -10000..10000.
bool ParseRectInput(TValue value, TPictureRect& rect);

}  // namespace kestrando

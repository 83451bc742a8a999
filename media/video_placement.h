#pragma once

#include <QRect>

#include "interpreter/base/heap_value.h"

namespace kestrando {

// Where a video window goes: its outer rectangle from a placement list ([] the whole area,
// [x y], [x y w h], [[x y] [x2 y2]], [[x y] w h]) read against the graphics page in turtle
// coordinates (child windows) or the screen. framed is the size the corner alone gives. Sets
// errors 1538, 3074 or 6 and answers an empty rectangle on failure.
QRect VideoPlacement(TValue placement, bool child, QSize framed);

}  // namespace kestrando

#pragma once

// Geometric questions about the told turtles: headings towards points,
// the rectangles their shapes cover and whether these meet.

#include "graphics/sprite_compositor.h"
#include "interpreter/base/heap_value.h"

namespace kestrando {

// The SpriteRect of a shown turtle with a non-empty shape, else the single
// picture point of its position.
TPictureRect TurtlePictureRect(TValue turtle);

void InstallTurtleGeometryPrimitives();

}  // namespace kestrando

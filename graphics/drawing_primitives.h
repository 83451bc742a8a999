#pragma once

// fill, polygon, polygonline, dot, ttext and putimage: drawing with the told
// turtles other than by moving.

namespace kestrando {

void InstallDrawingPrimitives();

}  // namespace kestrando

#pragma once

// reorder: the drawing order of the turtles.

namespace kestrando {

void InstallTurtleOrderPrimitives();

}  // namespace kestrando

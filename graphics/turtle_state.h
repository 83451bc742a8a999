#pragma once

// The state of the told turtles as a whole: pen state, turtle state, the
// colour under a turtle, phases, tints, the drawing order and stamps.

namespace kestrando {

void InstallTurtleStatePrimitives();

}  // namespace kestrando

#pragma once

// The shapes and phases of the told turtles and their stamps.

namespace kestrando {

void InstallShapePrimitives();

}  // namespace kestrando

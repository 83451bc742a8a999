#pragma once

// maketurtle and allturtles.

namespace kestrando {

void InstallTurtleCreationPrimitives();

}  // namespace kestrando

#pragma once

// window and wrap: whether the told turtles leave the picture or come back
// at the opposite edge, and the rectangle they are kept in.

namespace kestrando {

void InstallWindowModePrimitives();

}  // namespace kestrando

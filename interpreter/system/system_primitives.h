#pragma once

namespace kestrando {
// The system primitives that need no window system.

// Registers their handlers with the core and file dispatchers.
void InstallSystemPrimitives();

}  // namespace kestrando

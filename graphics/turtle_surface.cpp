/*
 * Keeps the one installed surface as a plain pointer that it never deletes.
 */
#include "graphics/turtle_surface.h"

namespace kestrando {

namespace {
TTurtleSurface* Installed = nullptr;
}

void InstallTurtleSurface(TTurtleSurface* surface) { Installed = surface; }

TTurtleSurface* TurtleSurface() { return Installed; }

}  // namespace kestrando

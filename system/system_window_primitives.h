#pragma once
// The system primitives that need the window system: the main window's size and place,
// starting programs, screen points, system metrics and the clipboard's formats.

namespace kestrando {

// Registers their handlers; after StartInterpreter.
void InstallSystemWindowPrimitives();

}  // namespace kestrando

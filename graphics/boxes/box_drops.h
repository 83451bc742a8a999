#pragma once

// Boxes made where the memory window drops a variable on the graphics page, and the cursor
// that carries the variable's name meanwhile.

#include <string_view>

#include "platform/draw_types.h"

namespace kestrando {

// Makes or resets the turtle of the name (cut to 16 characters) at the picture point, pen up
// and shown, and makes it a box; a turtle told here stays told. Errors are dropped.
void CreateBoxAtPoint(std::string_view name, TPoint picture);

// The arrow with the first four characters of the name under it; 0 when it cannot be made.
// The caller deletes it.
THandle MakeDragCursor(std::string_view name);

// The memory window's drag cursor and drop, and the script directive "dragitem".
void InstallBoxDrops();

}  // namespace kestrando

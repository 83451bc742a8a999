#pragma once

// Turtles that show the variable of their name as a box: making and ending
// boxes, rendering them again when the variable changes, and the services
// the printer and the mouse reach through hooks.

#include <cstdint>
#include <string_view>

#include "interpreter/base/heap_value.h"

namespace kestrando {

// Makes the turtle a box (kind 0 keeps the kind; 4 and 5 show the last
// lines) or an ordinary turtle again; openUpdate brackets it in a scene update.
void SetBoxMode(uint8_t kind, TValue turtle, bool openUpdate, bool on);

// The turtle's box drawn again from its variable, the sprite erased and
// placed.
void RedrawBox(TValue turtle);

// Renders the box of the symbol's name again; a marked symbol without a box
// loses the mark.
void UpdateBoxOfSymbol(TValue symbol);

// The box turtle of that name, or nil.
TValue FindBoxTurtle(std::string_view name);

// Registers setboxmode, setbox and getbox with the turtle dispatcher.
void InstallBoxPrimitives();

// The primitives and the hooks of the printer and the workspace.
void InstallBoxTurtles();

}  // namespace kestrando

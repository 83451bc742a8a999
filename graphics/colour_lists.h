#pragma once

// Colours and small lists as Logo lists.

#include <cstdint>
#include <initializer_list>

#include "interpreter/base/heap_value.h"
#include "interpreter/heap/roots.h"
#include "platform/logo_colours.h"

namespace kestrando {

// A colour list: at least three integers 0-255 (red, green, blue), further
// items ignored; fewer is error 5634. True on error.
bool ParseRgbList(TValue list, uint8_t (&rgb)[3]);
// [r g b] of the colour's red, green and blue bytes.
TValue ColourToList(TColourValue rgb);
// A Logo colour n in palette form gives n, any other colour [r g b].
TValue ColourNumberOrList(TColourValue colour);
TValue IntegerList(std::initializer_list<int32_t> items);
// A list of the values the roots hold, read as it is built.
TValue ListOfRoots(std::initializer_list<const LocalRoot*> items);

}  // namespace kestrando

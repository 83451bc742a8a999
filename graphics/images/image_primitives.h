#pragma once

// The primitives that make, inspect and change images one phase at a time,
// and those of image and bitmap files.

#include "interpreter/base/heap_value.h"

namespace kestrando {

TValue getimage(TValue rectangle);
TValue sethotspot(TValue image, TValue spots);
TValue hotspot(TValue image);
TValue imagesize(TValue image);
void savebitmap(TValue name, TValue image);
TValue loadbitmap(TValue name);
TValue loadimage(TValue name, TValue range);
// Pops its count inputs.
void saveimage(unsigned count);
void setmousecursor(TValue shape);

// Registers the image primitives with the turtle dispatcher.
void InstallImagePrimitives();

}  // namespace kestrando

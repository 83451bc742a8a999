#pragma once
// The two-phase picture of a panel button, from an image, an image variable or an image file.

#include <bitset>
#include <string_view>

#include "interpreter/base/heap_value.h"

namespace kestrando {

// Phase numbers from 1; empty means the first two phases.
using TButtonPhases = std::bitset<256>;

// name empty: the image already in picture; ":name": the image of that variable; else an image
// file. The two lowest phases chosen become normal and pressed (one phase serves for both), and
// masked phases are flattened onto the button face grey. False with the error set; picture is
// then unchanged unless the name began with a colon.
bool BuildButtonPicture(std::string_view name, const TButtonPhases& phases, TValue& picture);

}  // namespace kestrando

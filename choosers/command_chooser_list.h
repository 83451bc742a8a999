#pragma once

// The commands the command chooser offers: the option "picker".

#include <cstdint>
#include <span>

#include "interpreter/base/heap_value.h"

namespace kestrando {

// The writer of the option: a list of at most 30 primitive names that have choosers (later ones
// are ignored, repeats kept once); the empty list brings the default list back. False with
// error 3074 (datum: the list) or the word check's error.
bool SetCommandChooserList(TValue list);
// The names of the listed commands in the current language.
TValue GetCommandChooserList();
// The listed primitive codes, the default list when none is set.
std::span<const uint16_t> CommandChooserCodes();
// Back to the default list.
void InitChoosers();

}  // namespace kestrando

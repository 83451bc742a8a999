#pragma once

#include <string>

#include "interpreter/base/heap_value.h"

namespace kestrando {

constexpr size_t TitleLimit = 255;

// A window title given as a list item: an array is error 3074, a word gives
// its text, a list its command text; at most TitleLimit characters.
std::string TitleItemText(TValue item);

// The title read as a list (the empty list for an empty title); nil, and no
// error left, when it does not read.
TValue TitleAsList(const std::string& title);

}  // namespace kestrando

#pragma once
// Numbers as Logo words: number atoms and the reading of words as numbers.

#include <cstdint>
#include <string>

#include "interpreter/base/heap_value.h"
#include "interpreter/values/number_buffer.h"

namespace kestrando {

// The kind and value of an atom of kind 1 to 4.
TNumberBuffer AtomToNumber(TValue atom);
// A new number atom: kind 1 with 4 data bytes, otherwise 10.
TValue NumberToAtom(const TNumberBuffer& number);
TValue LongintToAtom(int32_t n);
// The text of a number atom.
std::string FormatNumber(TValue atom, bool fixed);

// The arithmetic reading of a value (accepts $1F, -.5, leading blanks).
bool WordToNumber(TValue value, TNumberBuffer& number);
// A number atom of kind 1 or 2, or a word with the syntax of typed numbers.
bool IsNumber(TValue value);

}  // namespace kestrando

#pragma once
// The word and list primitives run by the core dispatcher.

#include <cstdint>
#include <functional>

#include "interpreter/base/heap_value.h"

namespace kestrando {

// word over count values read through input (0 = the first input). The
// values must stay reachable from roots; input is read again after each
// allocation.
TValue JoinWords(unsigned count, const std::function<TValue(unsigned)>& input);

// Registers first, last, butfirst, butlast, item, pick, count, word, fput,
// lput, replace, reverse, shuffle, char, ascii, sentence and list.
void InstallWordListPrimitives();
// Registers the membership family, the type tests, not, and, or, equal?
// and <>.
void InstallMembershipPrimitives();

}  // namespace kestrando

#pragma once
// Property lists: flat lists key, value, key, value in the property-list
// slot of a word's symbol, and the primitives over them.

#include <string_view>

#include "interpreter/base/heap_value.h"

namespace kestrando {

// The value after the first key equal to key; EmptyList when none.
TValue PlistLookup(TValue list, TValue key);
// The symbol's list without the first pair of key (the pairs before it
// copied, the rest shared); the list itself when the key is absent.
TValue PlistWithout(TValue symbol, TValue key);
// Puts the pair in front of the word's list, replacing an older one of the
// key; answers the symbol, or nil with the error set.
TValue PutProperty(std::string_view name, TValue key, TValue value);
// The list becomes the whole property list of the word; nil on error.
TValue SetPropertyList(TValue list, std::string_view name);

// The pairs of one word's list as pps and po write them.
void PrintPropertiesOfWord(TValue name, TValue list);

// gprop, plist, pprop, remprop, pps and setplist (codes 7, 10, 11, 12, 14, 28).
TValue DispatchPropertyListPrimitives(uint16_t code, uint8_t count);
// Makes the workspace dispatcher send those codes here.
void InstallPropertyListPrimitives();

}  // namespace kestrando

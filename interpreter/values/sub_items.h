#pragma once
// Selecting the items of a list, word or array, and the helpers that build
// new words and arrays from pieces of others.

#include <cstdint>
#include <string>
#include <string_view>

#include "interpreter/base/heap_value.h"

namespace kestrando {

// Items start to start + count - 1 of a list, word or array. A list answers
// the item itself unless asList; a word answers a word and an array an array
// either way. A start beyond the end is error 3842 (list), 3330 (array) or
// 3586 (word) with the thing as datum.
TValue SubItems(uint16_t start, uint16_t count, bool asList, TValue thing);
// The one-character words of a word, or the one-element arrays of an array,
// as a list; nil when there are none.
TValue ItemsAsList(TValue value);
// The index of item: a start, or a list [start count] that selects a piece.
TValue ItemByIndex(TValue index, TValue thing);

// Copies of the first n items of list (fewer when it is shorter) in front of
// tail, built from the end (ReverseOnto).
TValue CopyItemsOnto(uint32_t n, TValue list, TValue tail);

// The empty value of the thing's kind: EmptyList, a new empty array or
// EmptyWord.
TValue EmptyOfKind(TValue thing);
// A new array atom of n items, each nil until set.
TValue MakeArrayAtom(unsigned n);
// A new word of the characters; a leading quote or colon becomes the prefix.
// No characters give EmptyWord.
TValue MakeWordKeepingPrefix(std::string_view chars);
// Every character of a word (no cut at 255).
std::string FullWordText(TValue word);

}  // namespace kestrando

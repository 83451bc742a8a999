#pragma once
// The word tree: every name's symbol in one height-balanced binary search
// tree, ordered by the comparisons of words under the case rule.

#include <cstdint>
#include <functional>
#include <string_view>

#include "interpreter/base/heap_value.h"

namespace kestrando {

extern TValue WordTreeRoot;

// Grows with every new symbol and every emptying of the tree: a name's lookup
// gives the same answer while it and the case rule stay the same.
extern uint32_t WordTreeChanges;

// Empties the tree and protects its root for good.
void InitWordTree();

// The symbol whose name is the text of the value (at most 255 characters),
// or nil.
TValue WordTreeFind(TValue root, TValue word);
TValue WordTreeFindString(TValue root, std::string_view name);
TValue WordTreeFindCString(TValue root, const char* name);

// Sets symbol to the node of the name (its first 255 characters), making a
// new one when there is none; answers whether the subtree grew.
bool WordTreeInsert(TValue& root, std::string_view name, TValue& symbol);

// Every node in ascending / descending order; visit must not insert.
void WordTreeWalk(TValue root, const std::function<void(TValue symbol)>& visit);
void WordTreeWalkBack(TValue root, const std::function<void(TValue symbol)>& visit);

}  // namespace kestrando

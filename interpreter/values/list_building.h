#pragma once
// Building, copying and comparing lists, and the primitives sentence, list
// and ignore.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "interpreter/base/heap_value.h"
#include "interpreter/values/number_buffer.h"

namespace kestrando {

// The shared empty list: a cell with nil first and rest.
extern TValue EmptyList;

// Makes EmptyList, protected for good.
void InitEmptyList();
TValue NilToEmptyList(TValue v);

// A new list [x y] of two number atoms.
TValue MakePair(const TNumberBuffer& x, const TNumberBuffer& y);

// The heap's collector needs every object to refer only to objects made
// before it, so lists are built from their end and cells are never changed.
// The cells of list in reverse order in front of tail (nil items and blank
// counts kept).
TValue ReverseOnto(TValue list, TValue tail);

// The items of a list in order, at most `most` of them; none for a word or the empty list.
// Each item is copied out of its packed cell.
std::vector<TValue> ListItems(TValue list, std::size_t most = SIZE_MAX);
// Copies of the cells of a, the last continuing with b itself; nil when a
// is not a non-empty list.
TValue AppendCopy(TValue a, TValue b);
// All items of a but the last; nil when a is not a non-empty list.
TValue CopyAllButLast(TValue a);
// The first n items of a (fewer when a is shorter); nil when a is not a
// non-empty list.
TValue CopyFirstItems(uint32_t n, TValue a);
// The items of a in reverse order; a list of one item or none is a itself.
TValue ReversedCopy(TValue a);

// Word equality: the same object; arrays item by item as objects; numbers
// by value (12, 12.0 and 1.2e1 are equal); otherwise the texts under the
// case rule.
bool EqualWords(TValue a, TValue b);
// Deep equality of any two values, at any depth of nesting.
bool EqualValues(TValue a, TValue b);

// Primitives over the popped inputs.
TValue SentencePrimitive(uint8_t count);
TValue ListPrimitive(uint8_t count);
TValue IgnorePrimitive(uint8_t count);

}  // namespace kestrando

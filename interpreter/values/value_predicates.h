#pragma once
// What kind of value a value is.

#include <cstdint>

#include "interpreter/base/heap_value.h"
#include "interpreter/heap/objects.h"
#include "interpreter/values/number_buffer.h"

namespace kestrando {

// The classes of ValueClass.
enum TValueClass : uint8_t {
    EmptyListClass = 0,
    ListClass = 1,
    EmptyWordClass = 2,
    WordClass = 3,
    EmptyArrayClass = 4,
    ArrayClass = 5,
    EmptySpecialClass = 6,  // special atoms of extension modules
    SpecialClass = 7,
};

// Classifies a value (a symbol by its name, a prefixed word without prefix
// by its inner word); a special atom sets error 2 with the value as datum.
TValueClass ValueClass(TValue v);

inline bool IsEmptyList(TValue v)
{
    return v == Nil || (TagOf(v) == TTag::ListCell && Cell(v).First == Nil && Cell(v).Rest == Nil);
}
inline bool IsList(TValue v) { return v == Nil || TagOf(v) == TTag::ListCell; }
inline bool HasFirstItem(TValue v) { return v != Nil && TagOf(v) == TTag::ListCell && Cell(v).First != Nil; }
inline bool IsWord(TValue v)
{
    if (v == Nil)
        return false;
    const TTag tag = TagOf(v);
    return tag == TTag::Atom || tag == TTag::PrefixedWord || tag == TTag::Symbol;
}
bool HasWordText(TValue v);
inline bool IsArray(TValue v) { return v != Nil && TagOf(v) == TTag::Atom && Atom(v).Kind >= ArrayKind; }
inline bool IsEmptyArray(TValue v) { return v != Nil && TagOf(v) == TTag::Atom && Atom(v).Kind == ArrayKind; }
// Classes 0, 2, 4 and 6.
bool IsEmpty(TValue v);
// A list whose items are all words and none an array.
bool IsFlatList(TValue v);
// An array or an image phase anywhere in the value's sublists.
bool ContainsArrayOrImage(TValue v);
// A list of exactly two items that pass IsNumber.
bool IsNumberPair(TValue v);
// A list of exactly two items that convert with WordToNumber.
bool ReadNumberPair(TValue v, TNumberBuffer& x, TNumberBuffer& y);
// A procedure frame on the frame stack runs the procedure of this symbol.
bool IsProcedureRunning(TValue procedureSymbol);

// Words: WordLength; arrays: their items; lists: their cells.
uint32_t ItemCount(TValue v);
// The number of items of an array atom.
unsigned ArrayLength(TValue array);
// The number of cells of a list (0 for the empty list).
uint32_t ListLength(TValue list);

}  // namespace kestrando

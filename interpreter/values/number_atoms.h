#pragma once
// Numbers as Logo words: number atoms and the reading of words as numbers.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "interpreter/base/heap_value.h"
#include "interpreter/heap/objects.h"
#include "interpreter/values/number_buffer.h"

namespace kestrando {

// The data bytes of an integer atom and of a real one.
constexpr size_t IntegerBytes = 4;
constexpr size_t RealBytes = 10;

// The kind and value of an atom of kind 1 to 4.
inline TNumberBuffer AtomToNumber(TValue atom)
{
    TNumberBuffer n;
    n.Kind = Atom(atom).Kind;
    // Fixed sizes, so that the copies are moves.
    if (n.Kind == IntegerKind)
        std::memcpy(n.Value, AtomData(atom), IntegerBytes);
    else
        std::memcpy(n.Value, AtomData(atom), RealBytes);
    return n;
}
// A new number atom: kind 1 with 4 data bytes, otherwise 10.
inline TValue NumberToAtom(const TNumberBuffer& number)
{
    if (number.IsInteger()) {
        const TValue atom = MakeAtom(number.Kind, IntegerBytes);
        std::memcpy(AtomData(atom), number.Value, IntegerBytes);
        return atom;
    }
    const TValue atom = MakeAtom(number.Kind, RealBytes);
    std::memcpy(AtomData(atom), number.Value, RealBytes);
    return atom;
}
inline TValue LongintToAtom(int32_t n) { return NumberToAtom(IntegerNumber(n)); }
// The text of a number atom.
std::string FormatNumber(TValue atom, bool fixed);

// WordToNumber of a value that is not a number atom.
bool WordOfTextToNumber(TValue value, TNumberBuffer& number);
// The arithmetic reading of a value (accepts $1F, -.5, leading blanks).
inline bool WordToNumber(TValue value, TNumberBuffer& number)
{
    if (value != Nil && TagOf(value) == TTag::Atom) {
        // AtomToNumber, written in place.
        if (Atom(value).Kind == IntegerKind) {
            number.Kind = IntegerKind;
            std::memset(number.Value, 0, sizeof number.Value);
            std::memcpy(number.Value, AtomData(value), IntegerBytes);
            return true;
        }
        if (Atom(value).Kind == RealKind) {
            number.Kind = RealKind;
            std::memcpy(number.Value, AtomData(value), RealBytes);
            return true;
        }
    }
    return WordOfTextToNumber(value, number);
}
// A number atom of kind 1 or 2, or a word with the syntax of typed numbers.
bool IsNumber(TValue value);

}  // namespace kestrando

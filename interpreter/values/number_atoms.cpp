/*
 * Unwraps symbols and prefixed words down to an atom, then takes the number stored there or has
 * its text read. WordOfTextToNumber uses TextToNumber, which takes $1F, while IsNumber uses the
 * stricter IsNumberText, which refuses it. A value can therefore work in arithmetic and still not
 * count as a number.
 */
#include "interpreter/values/number_atoms.h"

#include <cstring>

#include "interpreter/base/fatal_errors.h"
#include "interpreter/heap/objects.h"
#include "interpreter/values/number_format.h"
#include "interpreter/values/number_parse.h"
#include "interpreter/values/words.h"

namespace kestrando {

namespace {

constexpr uint16_t IsNumberBadTag = 104;

}  // namespace

std::string FormatNumber(TValue atom, bool fixed) { return FormatNumber(AtomToNumber(atom), fixed); }

bool WordOfTextToNumber(TValue value, TNumberBuffer& number)
{
    if (value == Nil)
        return false;
    if (TagOf(value) == TTag::Symbol)
        value = Symbol(value).Name;
    // Only prefix 0 is unwrapped; a word with another prefix keeps its tag and is refused below.
    if (value != Nil && TagOf(value) == TTag::PrefixedWord && PrefixedWord(value).Prefix == 0)
        value = PrefixedWord(value).Word;
    // Kinds from ArrayKind up are arrays, whose data bytes must not be read as a number.
    if (value == Nil || TagOf(value) != TTag::Atom || Atom(value).Kind >= ArrayKind)
        return false;
    if (Atom(value).Kind != TextKind) {
        number = AtomToNumber(value);
        return true;
    }
    return TextToNumber(TextAtomView(value), number);
}

bool IsNumber(TValue value)
{
    if (value == Nil)
        return false;
    switch (TagOf(value)) {
    case TTag::ListCell:
        return false;
    case TTag::Symbol:
        return IsNumber(Symbol(value).Name);
    case TTag::PrefixedWord: {
        if (PrefixedWord(value).Prefix != 0)
            return false;
        // A word as the reader makes it: its text is the inner atom's.
        const TValue inner = PrefixedWord(value).Word;
        if (inner != Nil && TagOf(inner) == TTag::Atom && Atom(inner).Kind == TextKind)
            return IsNumberText(TextAtomView(inner));
        return IsNumberText(getstring(value));
    }
    case TTag::Atom: {
        const uint8_t kind = Atom(value).Kind;
        if (kind == TextKind)
            return IsNumberText(TextAtomView(value));
        // Narrower than WordOfTextToNumber, which converts every non-text kind below ArrayKind.
        return kind == IntegerKind || kind == RealKind;
    }
    default:
        InternalError(IsNumberBadTag);
    }
}

}  // namespace kestrando

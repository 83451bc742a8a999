/*
 * Decides what kind of value a value is, and counts items. ValueClass follows symbols and
 * unprefixed words inward until an atom, a list cell or nil settles the class, and IsEmpty builds
 * on it. The list tests walk cells through Rest and must allow for two forms of the empty list:
 * nil, and a cell whose First and Rest are both nil. An array's length is held in its atom kind,
 * as an offset from ArrayKind.
 */
#include "interpreter/values/value_predicates.h"

#include <vector>

#include "interpreter/base/error_codes.h"
#include "interpreter/base/error_state.h"
#include "interpreter/base/fatal_errors.h"
#include "interpreter/heap/objects.h"
#include "interpreter/heap/value_stack.h"
#include "interpreter/values/number_atoms.h"
#include "interpreter/values/words.h"

namespace kestrando {

namespace {

constexpr uint16_t BadTagInValue = 1001;

// The two items of a list of exactly two items.
bool TwoItems(TValue v, TValue& first, TValue& second)
{
    if (!HasFirstItem(v))
        return false;
    const TValue rest = Cell(v).Rest;
    // The second cell must end the list, so [1 2 3] is refused. The outputs are written only after
    // both cells have passed.
    if (!HasFirstItem(rest) || Cell(rest).Rest != Nil)
        return false;
    first = Cell(v).First;
    second = Cell(rest).First;
    return true;
}

}  // namespace

TValueClass ValueClass(TValue v)
{
    // Each turn steps one level inward, from a symbol to its name or from an unprefixed word to
    // its inner word. Running into nil ends the loop and counts as the empty list.
    while (v != Nil) {
        switch (TagOf(v)) {
        case TTag::ListCell:
            return IsEmptyList(v) ? EmptyListClass : ListClass;
        case TTag::Symbol:
            v = Symbol(v).Name;
            break;
        case TTag::PrefixedWord:
            // The prefix is itself a character, so a word with a prefix is non-empty even when its
            // inner word is nil.
            if (PrefixedWord(v).Prefix != 0)
                return WordClass;
            if (PrefixedWord(v).Word == Nil)
                return EmptyWordClass;
            v = PrefixedWord(v).Word;
            break;
        case TTag::Atom: {
            const TAtom& atom = Atom(v);
            if (atom.Kind == TextKind)
                return atom.Length == 0 ? EmptyWordClass : WordClass;
            if (atom.Kind == IntegerKind || atom.Kind == RealKind)
                return WordClass;
            if (atom.Kind == ArrayKind)
                return EmptyArrayClass;
            // An array of three items has the kind ArrayKind + 3, so any kind above ArrayKind is a
            // non-empty array.
            if (atom.Kind > ArrayKind)
                return ArrayClass;
            // Setting the error is a side effect that IsEmpty and other callers of ValueClass
            // share.
            SetError(SpecialWord, v);
            return atom.Length == 0 ? EmptySpecialClass : SpecialClass;
        }
        default:
            return EmptyListClass;
        }
    }
    return EmptyListClass;
}

bool HasWordText(TValue v)
{
    if (v == Nil)
        return false;
    // Only prefixed words are tested for length; an atom or a symbol passes even when its text is
    // empty.
    const TTag tag = TagOf(v);
    return tag == TTag::Atom || tag == TTag::Symbol ||
           (tag == TTag::PrefixedWord && PrefixedWord(v).PrintedLength != 0);
}

bool IsEmpty(TValue v)
{
    // For a special atom this also sets the error, as ValueClass does.
    const TValueClass c = ValueClass(v);
    return c == EmptyListClass || c == EmptyWordClass || c == EmptyArrayClass || c == EmptySpecialClass;
}

bool IsFlatList(TValue v)
{
    if (!IsList(v))
        return false;
    for (TValue cell = v; cell != Nil; cell = Cell(cell).Rest) {
        const TValue item = Cell(cell).First;
        if (item == Nil)
            continue;  // only the empty list's own cell
        if (!IsWord(item) || IsArray(item))
            return false;
    }
    return true;
}

bool ContainsArrayOrImage(TValue v)
{
    // A stack of its own replaces recursion, so neither long nor deeply nested lists use up the
    // call stack.
    std::vector<TValue> pending{v};
    while (!pending.empty()) {
        const TValue value = pending.back();
        pending.pop_back();
        if (value == Nil)
            continue;
        switch (TagOf(value)) {
        case TTag::ListCell:
            // Rest goes in before First, so that First is popped next and items are visited from
            // left to right.
            pending.push_back(TValue{Cell(value).Rest});
            pending.push_back(TValue{Cell(value).First});
            break;
        case TTag::Atom:
            if (Atom(value).Kind >= ArrayKind)
                return true;
            break;
        case TTag::ImagePhase:
            return true;
        case TTag::PrefixedWord:
        case TTag::Symbol:
            break;
        default:
            InternalError(BadTagInValue);
        }
    }
    return false;
}

bool IsNumberPair(TValue v)
{
    TValue x = Nil;
    TValue y = Nil;
    return TwoItems(v, x, y) && IsNumber(x) && IsNumber(y);
}

bool ReadNumberPair(TValue v, TNumberBuffer& x, TNumberBuffer& y)
{
    TValue first = Nil;
    TValue second = Nil;
    // x may already be written when the second item fails to convert, so use neither buffer after
    // a false answer.
    return TwoItems(v, first, second) && WordToNumber(first, x) && WordToNumber(second, y);
}

bool IsProcedureRunning(TValue procedureSymbol)
{
    for (TValue frame = OpStack; frame != Nil; frame = Frame(frame).Next) {
        const TValue below = Frame(frame).Next;
        // The symbol is looked for in the Item of the frame directly below the procedure frame, so
        // a procedure frame at the bottom of the stack cannot match.
        if (Frame(frame).Code == ProcedureFrameCode && below != Nil && Frame(below).Item == procedureSymbol)
            return true;
    }
    return false;
}

// Needs an array: for a lower kind the subtraction would wrap to a huge number.
unsigned ArrayLength(TValue array) { return Atom(array).Kind - ArrayKind; }

uint32_t ListLength(TValue list)
{
    // The empty list can be a cell of its own, which the loop below would count as one item.
    if (IsEmptyList(list))
        return 0;
    uint32_t n = 0;
    for (TValue cell = list; cell != Nil; cell = Cell(cell).Rest)
        ++n;
    return n;
}

uint32_t ItemCount(TValue v)
{
    // Arrays are atoms too, and WordLength answers 0 for them, so they must be caught before the
    // last line.
    if (IsArray(v))
        return ArrayLength(v);
    if (IsList(v))
        return ListLength(v);
    return WordLength(v);
}

}  // namespace kestrando

/*
 * Checks inputs and converts them to numbers, reporting trouble through the shared error state.
 * The checks hand back the answer of SetError, so true means an error, while the number readers
 * answer true for success. Integer reading goes through a number buffer and looks at ErrorCode
 * afterwards to learn whether the conversion overflowed. The emptiness checks rest on ValueClass
 * and one table from class to error code.
 */
#include "interpreter/values/typed_inputs.h"

#include <algorithm>
#include <array>

#include "interpreter/base/error_codes.h"
#include "interpreter/base/error_state.h"
#include "interpreter/heap/objects.h"
#include "interpreter/heap/roots.h"
#include "interpreter/heap/value_stack.h"
#include "interpreter/values/list_building.h"
#include "interpreter/values/number_arithmetic.h"
#include "interpreter/values/number_atoms.h"
#include "interpreter/values/number_parse.h"
#include "interpreter/values/words.h"

namespace kestrando {

namespace {

constexpr uint16_t EmptyArrayError = 6146;

bool HasItemCount(TValue v, uint32_t n) { return IsList(v) && !IsEmptyList(v) && ListLength(v) == n; }

bool CheckItemCount(TValue v, uint32_t n, uint16_t code) { return HasItemCount(v, n) ? false : SetError(code, v); }

bool IsEmptyTextWord(TValue v)
{
    if (TagOf(v) == TTag::Atom)
        return Atom(v).Kind == TextKind && Atom(v).Length == 0;
    return TagOf(v) == TTag::PrefixedWord && PrefixedWord(v).PrintedLength == 0;
}

// Error 6 with the datum [lo hi v].
void RangeError(TValue v, int32_t lo, int32_t hi)
{
    // The value and the growing list are held in roots because Cons and LongintToAtom allocate.
    LocalRoot value(v);
    LocalRoot datum = Cons(0, value, Nil);
    // Cons adds at the front, so the upper bound goes first: lo 0, hi 10 and v 12 build [12], [10
    // 12] and then [0 10 12].
    for (const int32_t bound : {hi, lo}) {
        const TValue atom = LongintToAtom(bound);
        datum = Cons(0, atom, datum);
    }
    SetError(NumberOutOfRange, datum);
}

// Answers 0 for the classes that are acceptable as non-empty. A special atom is an error whether
// it is empty or not.
uint16_t EmptyClassError(TValueClass c)
{
    switch (c) {
    case EmptyListClass:
        return EmptyListGiven;
    case EmptyWordClass:
        return EmptyWordGiven;
    case EmptyArrayClass:
        return EmptyArrayError;
    case EmptySpecialClass:
    case SpecialClass:
        return SpecialWord;
    default:
        return 0;
    }
}

}  // namespace

bool FailNotANumber(TValue v)
{
    SetError(NotANumber, v);
    return false;
}

bool PopTwoNumbers(TNumberBuffer& a, TNumberBuffer& b)
{
    // b lies on top of the stack. When it is no number, a is still popped unread, so the stack
    // loses two values on every path and a is left unset.
    if (!PopNumber(b)) {
        PopValue();
        return false;
    }
    return PopNumber(a);
}

bool PairToNumbers(TValue v, TNumberBuffer& x, TNumberBuffer& y)
{
    // The count must be checked first: the next test reads the second cell without looking for
    // nil. x may already be overwritten when the second item fails.
    if (!HasItemCount(v, 2))
        return SetError(NotAPoint, v);
    if (!WordToNumber(Cell(v).First, x) || !WordToNumber(Cell(Cell(v).Rest).First, y))
        return SetError(WrongListForm, v);
    return false;
}

int32_t ValueToIntegerInRange(TValue v, int32_t lo, int32_t hi)
{
    // Leaving on a pending error also ensures that an IntegerRangeError seen further down comes
    // from this call.
    if (ErrorCode != 0)
        return 0;
    // Equal bounds, such as 0 and 0, switch the range off just as lo > hi does.
    const bool ranged = lo < hi;
    TNumberBuffer number;
    if (!WordToNumber(v, number)) {
        if (ranged)
            RangeError(v, lo, hi);
        else
            SetError(NotANumber, v);
        return 0;
    }
    const int32_t n = NumberToLongint(number);
    if (ErrorCode == IntegerRangeError) {
        // Beyond 32 bits is outside every range.
        if (ranged)
            RangeError(v, lo, hi);
        else
            ErrorDatum = v;
        // Here the answer is the converted number, not 0 as on the other error paths, so callers
        // must look at ErrorCode and not at the result.
        return n;
    }
    if (ranged && (n < lo || n > hi)) {
        RangeError(v, lo, hi);
        return 0;
    }
    return n;
}

int32_t PopIntegerInRange(int32_t lo, int32_t hi)
{
    // The value leaves the stack even when a pending error makes the answer 0.
    const TValue v = PopValue();
    return ValueToIntegerInRange(v, lo, hi);
}

bool CheckInputCount(uint8_t n, uint8_t min, uint8_t max)
{
    if (n < min)
        return SetError(TooFewInputs);
    if (n > max)
        return SetError(TooManyInputs);
    return false;
}

bool CheckWord(TValue v) { return IsWord(v) ? false : SetError(NotAWord, v); }

bool CheckWordNotArray(TValue v) { return IsWord(v) && !IsArray(v) ? false : SetError(NotAWordOrArray, v); }

bool CheckNonEmptyWord(TValue v)
{
    if (!IsWord(v) || IsArray(v))
        return SetError(NotAWordOrArray, v);
    // The type test above comes first, so a list gets the wrong-type error and only a real word
    // can be reported as empty.
    return IsEmptyTextWord(v) ? SetError(EmptyWordGiven, v) : false;
}

bool CheckList(TValue v) { return IsList(v) ? false : SetError(NotAList, v); }

bool CheckArray(TValue v) { return IsArray(v) ? false : SetError(NotAnArray, v); }

bool CheckTwoItems(TValue v) { return CheckItemCount(v, 2, NotAPoint); }

bool CheckFourItems(TValue v) { return CheckItemCount(v, 4, NotFourItems); }

bool CheckFiveItems(TValue v) { return CheckItemCount(v, 5, NotFiveOrSixItems); }

bool CheckSixItems(TValue v) { return CheckItemCount(v, 6, NotFiveOrSixItems); }

TValueClass ClassifyNonEmpty(TValue v)
{
    const TValueClass c = ValueClass(v);
    if (const uint16_t code = EmptyClassError(c); code != 0)
        SetError(code, v);
    return c;
}

// Maps the class a second time because ClassifyNonEmpty answers the class and not whether it set
// an error.
bool CheckNotEmpty(TValue v) { return EmptyClassError(ClassifyNonEmpty(v)) != 0; }

bool CheckProcedureName(std::string_view name)
{
    // A pending error counts as failure, and the name is not looked at.
    if (ErrorCode != 0)
        return true;
    // The empty test must stay first, since front() needs at least one character. A name such as
    // 12 is refused because it reads as a number.
    const bool bad = name.empty() || IsNumberText(name) || name.front() == '"' || name.front() == ':' ||
                     std::any_of(name.begin(), name.end(), [](char c) { return static_cast<uint8_t>(c) <= 32; });
    return bad ? SetError(BadProcedureName, MakeWord(name)) : false;
}

}  // namespace kestrando

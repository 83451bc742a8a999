/*
 * Checks the control list of a counting loop, then tests and steps the loop variable against it.
 * PrepareForRange must run first: it fills in a missing step and, for points, appends the starting
 * coordinates. ForInRange and ForAdvance take that completed list from its second item on, so that
 * the limit comes first, the step second and the starting x third. They keep no state of their
 * own: the current position is the variable's value, read anew from the symbol in each call.
 */
#include "interpreter/evaluator/for_ranges.h"

#include "interpreter/base/error_codes.h"
#include "interpreter/base/error_state.h"
#include "interpreter/heap/objects.h"
#include "interpreter/heap/roots.h"
#include "interpreter/values/list_building.h"
#include "interpreter/values/number_arithmetic.h"
#include "interpreter/values/number_atoms.h"
#include "interpreter/values/value_predicates.h"
#include "interpreter/workspace/workspace.h"

namespace kestrando {

namespace {

// Counts from 1 and gives Nil past the end of the list.
TValue Item(TValue list, unsigned n)
{
    for (; n > 1 && list != Nil; --n)
        list = Cell(list).Rest;
    if (list == Nil)
        return Nil;
    return Cell(list).First;
}

TNumberBuffer NumberOf(TValue v)
{
    TNumberBuffer n;
    WordToNumber(v, n);
    return n;
}

int SignOfDifference(TValue to, TValue from)
{
    TNumberBuffer difference = NumberOf(to);
    SubtractNumbers(difference, NumberOf(from));
    return NumberSign(difference);
}

// v is within the limit for a step of the given sign.
bool Within(const TNumberBuffer& v, const TNumberBuffer& limit, int sign)
{
    // The limit is inclusive: with limit 5, the value 5 is within for either direction. A zero
    // step sets no limit.
    if (sign > 0)
        return !NumberGreater(v, limit);
    if (sign < 0)
        return !NumberGreater(limit, v);
    return true;
}

}  // namespace

bool PrepareForRange(TValue& control)
{
    // The error is set in advance, so that each early return below leaves it standing; only the
    // successful end clears it.
    SetError(WrongListForm, control);
    const uint32_t length = IsList(control) ? ListLength(control) : 0;
    if (length != 2 && length != 3)
        return true;
    LocalRoot from = Item(control, 1);
    LocalRoot to = Item(control, 2);
    LocalRoot step = length == 3 ? Item(control, 3) : Nil;
    const bool numbers = IsNumber(from);
    if (numbers ? !IsNumber(to) : !(IsNumberPair(from) && IsNumberPair(to)))
        return true;
    if (step != Nil && (numbers ? !IsNumber(step) : !IsNumberPair(step)))
        return true;
    // A missing step becomes the sign of the distance: 5 to 1 gives -1, and equal ends give 0,
    // with which ForAdvance stops at once. Points get a sign per axis.
    if (step == Nil) {
        if (numbers) {
            step = LongintToAtom(SignOfDifference(to, from));
        } else {
            const TNumberBuffer sx = IntegerNumber(SignOfDifference(Item(to, 1), Item(from, 1)));
            const TNumberBuffer sy = IntegerNumber(SignOfDifference(Item(to, 2), Item(from, 2)));
            step = MakePair(sx, sy);
        }
    }
    LocalRoot completed;
    if (!numbers) {
        // The list is built from its end because heap objects must not refer to newer ones.
        completed = Cons(0, Item(from, 2), Nil);
        completed = Cons(0, Item(from, 1), completed);
    }
    completed = Cons(0, step, completed);
    completed = Cons(0, to, completed);
    completed = Cons(0, from, completed);
    control = completed;
    SetError(0, Nil);
    return false;
}

bool ForInRange(TValue symbol, TValue range)
{
    const TValue v = Symbol(symbol).Value;
    if (IsEmpty(v))
        return false;
    const TValue to = Item(range, 1);
    const TValue step = Item(range, 2);
    if (!IsList(step))
        return Within(NumberOf(v), NumberOf(to), NumberSign(NumberOf(step)));
    if (!IsNumberPair(v))
        return false;
    for (unsigned axis = 1; axis <= 2; ++axis)
        if (!Within(NumberOf(Item(v, axis)), NumberOf(Item(to, axis)), NumberSign(NumberOf(Item(step, axis)))))
            return false;
    return true;
}

bool ForAdvance(TValue symbol, TValue range)
{
    const TValue v = Symbol(symbol).Value;
    if (IsEmpty(v))
        return false;
    const TValue to = Item(range, 1);
    const TValue step = Item(range, 2);
    if (!IsList(step)) {
        const int sign = NumberSign(NumberOf(step));
        if (sign == 0)
            return false;
        TNumberBuffer next = NumberOf(v);
        AddNumbers(next, NumberOf(step));
        // A sum that fails ends the loop quietly instead of raising an error.
        if (ErrorCode != 0) {
            ErrorCode = 0;
            return false;
        }
        if (!Within(next, NumberOf(to), sign))
            return false;
        SetSymbolValue(symbol, NumberToAtom(next));
        return true;
    }
    if (!IsNumberPair(v))
        return false;
    const int sx = NumberSign(NumberOf(Item(step, 1)));
    const int sy = NumberSign(NumberOf(Item(step, 2)));
    if (sx == 0 && sy == 0)
        return false;
    TNumberBuffer x = NumberOf(Item(v, 1));
    TNumberBuffer y = NumberOf(Item(v, 2));
    if (sx != 0) {
        TNumberBuffer nextX = x;
        AddNumbers(nextX, NumberOf(Item(step, 1)));
        if (Within(nextX, NumberOf(Item(to, 1)), sx)) {
            SetSymbolValue(symbol, MakePair(nextX, y));
            return true;
        }
        if (sy == 0)
            return false;
        // With [0 0] to [2 1] and step [1 1], the point [2 0] gives x = 3, beyond 2, so x returns
        // to 0 and y becomes 1: the next point is [0 1].
        x = NumberOf(Item(range, 3));
    }
    AddNumbers(y, NumberOf(Item(step, 2)));
    if (!Within(y, NumberOf(Item(to, 2)), sy))
        return false;
    SetSymbolValue(symbol, MakePair(x, y));
    return true;
}

}  // namespace kestrando

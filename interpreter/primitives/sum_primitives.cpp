/*
 * Adds and subtracts numbers and points, a point being a list of two numbers handled coordinate by
 * coordinate. Both handlers first peek for the common case of two numbers and otherwise pop their
 * inputs from the last, which settles whether the others must be numbers or points. Mixing the two
 * shapes is an error, reported through ErrorCode with Nil as the result.
 */
#include "interpreter/primitives/sum_primitives.h"

#include "interpreter/base/error_state.h"
#include "interpreter/heap/roots.h"
#include "interpreter/heap/value_stack.h"
#include "interpreter/values/list_building.h"
#include "interpreter/values/number_arithmetic.h"
#include "interpreter/values/number_atoms.h"
#include "interpreter/values/typed_inputs.h"
#include "interpreter/values/value_predicates.h"
#include "interpreter/vocabulary/core_dispatch.h"
#include "interpreter/vocabulary/primitive_codes.h"

namespace kestrando {

namespace {

// The last input decides between numbers and points.
TValue Sum(uint16_t, uint8_t count)
{
    TNumberBuffer last, first;
    if (count == 2 && ErrorCode == 0 && PeekTwoNumbers(last, first)) {
        // Two numbers, added as the loop below adds them.
        PopValue();
        PopValue();
        // The last input is added first, as in the loop, so that reals are rounded in the same
        // order on both paths.
        TNumberBuffer sum = IntegerNumber(0);
        AddNumbers(sum, last);
        if (ErrorCode == 0)
            AddNumbers(sum, first);
        return ErrorCode ? Nil : NumberToAtom(sum);
    }
    TNumberBuffer x = IntegerNumber(0), y = IntegerNumber(0);
    bool points = false;
    for (unsigned n = 0; n < count; ++n) {
        const TValue v = PopValue();
        if (ErrorCode)
            continue;
        TNumberBuffer a, b;
        if (n == 0) {
            if (!ValueToNumber(v, a)) {
                if (!ReadNumberPair(v, a, b))
                    continue;
                // The failed number reading left an error behind, which must be cleared now that
                // the input has proved to be a point; otherwise the remaining inputs would be
                // popped unused.
                SetError(0, Nil);
                points = true;
            }
        } else if (points ? PairToNumbers(v, a, b) : !ValueToNumber(v, a)) {
            continue;
        }
        AddNumbers(x, a);
        if (points)
            AddNumbers(y, b);
    }
    if (ErrorCode)
        return Nil;
    return points ? MakePair(x, y) : NumberToAtom(x);
}

TValue Difference(uint16_t, uint8_t)
{
    TNumberBuffer subtrahend, minuend;
    if (PeekTwoNumbers(subtrahend, minuend)) {
        PopValue();
        PopValue();
        SubtractNumbers(minuend, subtrahend);
        return ErrorCode ? Nil : NumberToAtom(minuend);
    }
    LocalRoot b = PopValue();
    TNumberBuffer bx, by;
    if (ValueToNumber(b, bx)) {
        TNumberBuffer a;
        if (!PopNumber(a))
            return Nil;
        SubtractNumbers(a, bx);
        return ErrorCode ? Nil : NumberToAtom(a);
    }
    const TValue a = PopValue();
    if (!ReadNumberPair(b, bx, by)) {
        // The code set by ValueToNumber stays; only the value it names is set to b.
        ErrorDatum = b;
        return Nil;
    }
    SetError(0, Nil);
    TNumberBuffer ax, ay;
    if (PairToNumbers(a, ax, ay))
        return Nil;
    // Each coordinate is subtracted on its own: [5 7] minus [2 3] gives [3 4].
    SubtractNumbers(ax, bx);
    SubtractNumbers(ay, by);
    return ErrorCode ? Nil : MakePair(ax, ay);
}

}  // namespace

void InstallSumPrimitives()
{
    static constexpr TCoreRow Rows[] = {
        {TPrimitiveCode::Sum, Sum},
        {TPrimitiveCode::Difference, Difference},
    };
    SetCoreHandlers(Rows);
}

}  // namespace kestrando

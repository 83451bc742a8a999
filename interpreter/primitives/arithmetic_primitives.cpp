/*
 * Carries out Logo's arithmetic and comparison primitives on numbers and on points, which are
 * lists of two numbers. A handler pops its inputs from the value stack, the last input first,
 * reads them into number buffers, computes, and returns a value, or Nil with ErrorCode set when it
 * fails. Inputs leave the stack on failure too, so a caller never has to tidy up. Products,
 * negations and exact quotients stay integers while they fit 32 bits and become reals otherwise.
 * Where one handler serves several primitives, the code it is passed tells them apart.
 */
#include "interpreter/primitives/arithmetic_primitives.h"

#include "interpreter/base/error_codes.h"
#include "interpreter/base/error_state.h"
#include "interpreter/errors/error_context.h"
#include "interpreter/heap/objects.h"
#include "interpreter/heap/value_stack.h"
#include "interpreter/values/list_building.h"
#include "interpreter/values/number_arithmetic.h"
#include "interpreter/values/number_atoms.h"
#include "interpreter/values/random_numbers.h"
#include "interpreter/values/real6.h"
#include "interpreter/values/real_arithmetic.h"
#include "interpreter/values/typed_inputs.h"
#include "interpreter/values/words.h"
#include "interpreter/vocabulary/core_dispatch.h"
#include "interpreter/vocabulary/primitive_codes.h"
#include "interpreter/vocabulary/truth_words.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <span>

namespace kestrando {

namespace {

// Radians in one degree: angles are multiplied by it before cosl and sinl, and results of atanl
// are divided by it.
constexpr long double DegreeFactor = 0.01745329252L;

// A number or a point [x y], read from one input.
struct TOperand {
    bool IsPoint = false;
    TNumberBuffer X, Y;  // X alone for a number
};

// A number, or a list read as a point. A list that is no point keeps the point reader's error
// when pointErrors is set; anything else is error 4098.
bool ReadOperand(TValue v, TOperand& operand, bool pointErrors = false)
{
    if (WordToNumber(v, operand.X)) {
        operand.IsPoint = false;
        return true;
    }
    if (ReadNumberPair(v, operand.X, operand.Y)) {
        operand.IsPoint = true;
        return true;
    }
    if (pointErrors && IsList(v)) {
        PairToNumbers(v, operand.X, operand.Y);
        return false;
    }
    SetError(NotANumber, v);
    return false;
}

TValue OperandToValue(const TOperand& operand)
{
    return operand.IsPoint ? MakePair(operand.X, operand.Y) : NumberToAtom(operand.X);
}

// Two 32-bit factors cannot overflow in 64 bits, so the exact product shows whether an integer
// will do. 50000 times 50000 is 2500000000, above 2147483647, and is therefore computed again as a
// real.
TNumberBuffer Multiply(const TNumberBuffer& a, const TNumberBuffer& b)
{
    if (a.IsInteger() && b.IsInteger()) {
        const int64_t exact = int64_t(a.Integer()) * b.Integer();
        if (exact >= std::numeric_limits<int32_t>::min() && exact <= std::numeric_limits<int32_t>::max())
            return IntegerNumber(int32_t(exact));
    }
    return RealNumber(RealMultiply(a.AsReal(), b.AsReal()));
}

TNumberBuffer Negate(const TNumberBuffer& n)
{
    if (n.IsInteger()) {
        // The smallest 32-bit integer has no positive counterpart, so -2147483648 becomes the real
        // 2147483648; negating it as an integer would overflow.
        if (n.Integer() == std::numeric_limits<int32_t>::min())
            return RealNumber(-static_cast<long double>(n.Integer()));
        return IntegerNumber(-n.Integer());
    }
    return RealNumber(-n.Real());
}

bool IsZero(const TNumberBuffer& n) { return n.IsInteger() ? n.Integer() == 0 : n.Real() == 0; }

// a / b for numbers: an integer when integers divide exactly; error 14 for a zero divisor.
bool Divide(const TNumberBuffer& a, const TNumberBuffer& b, TNumberBuffer& result, TValue datum)
{
    if (IsZero(b)) {
        SetError(DivisionByZero, datum);
        return false;
    }
    if (a.IsInteger() && b.IsInteger()) {
        // 64 bits are needed because -2147483648 / -1 is 2147483648, one more than int32_t holds;
        // no quotient can pass the lower bound. 6 / 3 gives the integer 2, while 7 / 2 leaves a
        // remainder and goes on to the real division, 3.5.
        const int64_t x = a.Integer(), y = b.Integer();
        if (x % y == 0) {
            const int64_t q = x / y;
            result = q > std::numeric_limits<int32_t>::max() ? RealNumber(static_cast<long double>(q))
                                                             : IntegerNumber(int32_t(q));
            return true;
        }
    }
    result = RealNumber(RealDivide(a.AsReal(), b.AsReal()));
    return true;
}

// Degrees clockwise from the positive y axis, 0 to 360.
long double HeadingOfPoint(long double x, long double y)
{
    // The axes are settled first, since y = 0 must not reach the division below; the origin gets
    // heading 0.
    if (x == 0)
        return y < 0 ? 180 : 0;
    if (y == 0)
        return x > 0 ? 90 : 270;
    // The quotient is the same for opposite points, so the signs pick the half: [1 1] gives 45, [1
    // -1] gives 180 - 45 = 135, [-1 -1] gives 180 + 45 = 225 and [-1 1] gives 360 - 45 = 315.
    const long double angle = CheckedReal([](long double q) { return atanl(q); }, x / y) / DegreeFactor;
    if (y < 0)
        return 180 + angle;
    return x < 0 ? 360 + angle : angle;
}

// Room for the most inputs a call can have.
using TInputs = std::array<TValue, 255>;

// Pops count inputs into the front of room, the first input first.
std::span<const TValue> PopInputs(uint8_t count, TInputs& room)
{
    // The last input is on top of the stack, so the array is filled from the back. The returned
    // span points into room, which must outlive it.
    for (unsigned n = count; n > 0; --n)
        PopValue(room[n - 1]);
    return {room.data(), count};
}

// Folds the inputs from the last to the first. A number scales both coordinates of a point, and
// two points give their dot product, a number again: [1 2] and [3 4] give 3 + 8 = 11. With three
// or more points the order therefore matters. Without inputs the answer is 1.
TValue Product(uint16_t, uint8_t count)
{
    TNumberBuffer last, below;
    if (count == 2 && ErrorCode == 0 && PeekTwoNumbers(last, below)) {
        // Two numbers, multiplied as the loop below multiplies them.
        PopValue();
        PopValue();
        const TNumberBuffer product = Multiply(last, below);
        return ErrorCode ? Nil : NumberToAtom(product);
    }
    TOperand running;
    running.X = IntegerNumber(1);
    bool first = true;
    for (uint8_t i = 0; i < count; ++i) {
        TValue v;
        PopValue(v);
        // After an error the loop goes on popping without computing, so the stack loses exactly
        // count values either way.
        if (ErrorCode)
            continue;
        TOperand next;
        if (!ReadOperand(v, next))
            continue;
        if (first) {
            running = next;
            first = false;
        } else if (!running.IsPoint && !next.IsPoint) {
            running.X = Multiply(running.X, next.X);
        } else if (!running.IsPoint) {
            // The new operand is built whole before it is assigned, so both coordinates are scaled
            // by the old running.X.
            running = TOperand{true, Multiply(next.X, running.X), Multiply(next.Y, running.X)};
        } else if (!next.IsPoint) {
            running.X = Multiply(running.X, next.X);
            running.Y = Multiply(running.Y, next.X);
        } else {
            TNumberBuffer dot = Multiply(running.X, next.X);
            AddNumbers(dot, Multiply(running.Y, next.Y));
            running = TOperand{false, dot, {}};
        }
    }
    return ErrorCode ? Nil : OperandToValue(running);
}

TValue QuotientOfInputs();

// Its errors name quotient also when it was called as /.
TValue Quotient(uint16_t, uint8_t)
{
    const TValue result = QuotientOfInputs();
    if (ErrorCode)
        FailedPrimitive = CodeOf(TPrimitiveCode::Quotient);
    return result;
}

// The shapes of the inputs choose the operation: a number divides a number or both coordinates of
// a point, a number over a point turns the point clockwise by that many degrees, and a point over
// a point gives the angle between their headings. Both values are popped before either is checked.
TValue QuotientOfInputs()
{
    TValue b, a;
    PopValue(b);
    PopValue(a);
    TOperand x, y;
    if (!ReadOperand(a, x, true) || !ReadOperand(b, y, true))
        return Nil;
    TOperand result;
    if (!x.IsPoint && !y.IsPoint) {
        if (!Divide(x.X, y.X, result.X, b))
            return Nil;
    } else if (x.IsPoint && !y.IsPoint) {
        result.IsPoint = true;
        if (!Divide(x.X, y.X, result.X, b) || !Divide(x.Y, y.X, result.Y, b))
            return Nil;
    } else if (!x.IsPoint) {
        const long double theta = RoundToReal6(RealMultiply(x.X.AsReal(), DegreeFactor));
        long double c = RoundToReal6(CheckedReal([](long double t) { return cosl(t); }, theta));
        long double s = RoundToReal6(CheckedReal([](long double t) { return sinl(t); }, theta));
        // When one rounded value is 1 or -1 the other is set to 0, so quarter turns leave no tiny
        // remainders: 90 over [0 1] has s = 1 and c = 0, which gives [1 0].
        if (std::fabs(c) == 1)
            s = 0;
        else if (std::fabs(s) == 1)
            c = 0;
        const long double bx = y.X.AsReal(), by = y.Y.AsReal();
        result.IsPoint = true;
        result.X = RealNumber(RealAdd(RealMultiply(c, bx), RealMultiply(s, by)));
        result.Y = RealNumber(RealSubtract(RealMultiply(c, by), RealMultiply(s, bx)));
    } else {
        // The difference is not brought back into 0 to 360: [0 1] over [1 0] gives 90 - 0 = 90,
        // and [1 0] over [0 1] gives 0 - 90 = -90.
        result.X = RealNumber(HeadingOfPoint(y.X.AsReal(), y.Y.AsReal()) - HeadingOfPoint(x.X.AsReal(), x.Y.AsReal()));
    }
    return OperandToValue(result);
}

// The integer of a div or mod input; a real beyond 32 bits is error 27 naming the input.
bool ToInteger(const TNumberBuffer& n, int32_t& result, TValue datum)
{
    // ErrorCode must be 0 on entry, since it is the only sign of failure looked at here.
    result = NumberToLongint(n);
    if (ErrorCode) {
        ErrorDatum = datum;
        return false;
    }
    return true;
}

// divisor names a zero divisor, dividend the one quotient without a 32-bit value.
bool FloorDivide(bool wantRemainder, int32_t a, int32_t b, int32_t& result, TValue dividend, TValue divisor)
{
    if (b == 0) {
        SetError(DivisionByZero, divisor);
        return false;
    }
    // -1 is handled apart because in C++ both / and % overflow for -2147483648 and -1; the
    // remainder is simply 0.
    if (b == -1) {
        if (!wantRemainder && a == std::numeric_limits<int32_t>::min()) {
            SetError(IntegerRangeError, dividend);
            return false;
        }
        result = wantRemainder ? 0 : -a;
        return true;
    }
    // C++ truncates towards zero. When the signs of remainder and divisor differ, both results
    // move one step, which floors the quotient: -7 by 2 starts as q = -3, r = -1 and ends as q =
    // -4, r = 1.
    int32_t q = a / b, r = a % b;
    if (r != 0 && ((r < 0) != (b < 0))) {
        --q;
        r += b;
    }
    result = wantRemainder ? r : q;
    return true;
}

TValue DivOrMod(uint16_t code, uint8_t)
{
    const bool remainder = code != CodeOf(TPrimitiveCode::Div);
    // The first input is checked while still on the stack, so when both are bad the error names
    // the first. The failing path must then pop both itself.
    TValue a = PeekValue(1);
    TOperand x;
    if (!ReadOperand(a, x)) {
        PopValue();
        PopValue();
        return Nil;
    }
    TValue b;
    PopValue(b);
    PopValue(a);
    TOperand y;
    if (!ReadOperand(b, y))
        return Nil;
    if (y.IsPoint && !x.IsPoint) {
        SetError(NotANumber, b);
        return Nil;
    }
    int32_t ax, ay = 0, bx, by = 0;
    if (!ToInteger(x.X, ax, a) || (x.IsPoint && !ToInteger(x.Y, ay, a)))
        return Nil;
    if (!ToInteger(y.X, bx, b) || (y.IsPoint && !ToInteger(y.Y, by, b)))
        return Nil;
    // A plain number divides both coordinates: [7 9] div 2 gives [3 4], while [7 9] div [2 5]
    // gives [3 1].
    if (!y.IsPoint)
        by = bx;
    int32_t rx, ry = 0;
    if (!FloorDivide(remainder, ax, bx, rx, a, b))
        return Nil;
    if (x.IsPoint && !FloorDivide(remainder, ay, by, ry, a, b))
        return Nil;
    return x.IsPoint ? MakePair(IntegerNumber(rx), IntegerNumber(ry)) : LongintToAtom(rx);
}

// One input, a number or a point, given to f coordinate by coordinate. f answers false to
// keep the input itself.
template <typename F> TValue EachCoordinate(F f)
{
    TValue v;
    PopValue(v);
    TOperand operand;
    if (!ReadOperand(v, operand))
        return Nil;
    TOperand result = operand;
    if (!operand.IsPoint) {
        if (!f(operand.X, result.X, v))
            return ErrorCode ? Nil : v;
        return ErrorCode ? Nil : NumberToAtom(result.X);
    }
    const TValue xItem = Cell(v).First, yItem = Cell(Cell(v).Rest).First;
    // For a point the answer of f is ignored and a new pair is built, so f must leave a usable
    // number in its second argument even when it answers false. Each coordinate comes with its own
    // list item, which lets an error name the item at fault.
    f(operand.X, result.X, xItem);
    if (!ErrorCode)
        f(operand.Y, result.Y, yItem);
    return ErrorCode ? Nil : MakePair(result.X, result.Y);
}

TValue SignMinus(uint16_t, uint8_t)
{
    return EachCoordinate([](const TNumberBuffer& n, TNumberBuffer& r, TValue) {
        r = Negate(n);
        return true;
    });
}

TValue SignPlus(uint16_t, uint8_t)
{
    TValue v;
    PopValue(v);
    TOperand operand;
    return ReadOperand(v, operand) ? OperandToValue(operand) : Nil;
}

TValue Int(uint16_t, uint8_t)
{
    return EachCoordinate([](const TNumberBuffer& n, TNumberBuffer& r, TValue datum) {
        if (n.IsInteger()) {
            r = n;
            return false;
        }
        r = IntegerNumber(NumberToLongint(n));
        if (ErrorCode)
            ErrorDatum = datum;
        return true;
    });
}

TValue Round(uint16_t, uint8_t)
{
    return EachCoordinate([](const TNumberBuffer& n, TNumberBuffer& r, TValue) {
        if (n.IsInteger()) {
            r = n;
            return false;
        }
        // nearbyint follows the current rounding mode; in the default one halves go to the even
        // neighbour, so 2.5 becomes 2 and 3.5 becomes 4. The result stays a real, so it needs no
        // 32-bit range check as in Int.
        r = RealNumber(std::nearbyint(n.Real()));
        return true;
    });
}

// For a point this is its length, [3 4] giving 5, and not the absolute value of each coordinate. A
// number that is not negative comes back as the same value.
TValue Abs(uint16_t, uint8_t)
{
    TValue v;
    PopValue(v);
    TOperand operand;
    if (!ReadOperand(v, operand))
        return Nil;
    if (operand.IsPoint) {
        const long double x = operand.X.AsReal(), y = operand.Y.AsReal();
        return NumberToAtom(
            RealNumber(CheckedReal([](long double p, long double q) { return sqrtl(p * p + q * q); }, x, y)));
    }
    return NumberSign(operand.X) >= 0 ? v : NumberToAtom(Negate(operand.X));
}

TValue Random(uint16_t, uint8_t)
{
    TValue v;
    PopValue(v);
    if (IsList(v) && ListLength(v) == 2) {
        const int32_t nx = ValueToIntegerInRange(Cell(v).First, 0, 65535);
        const int32_t ny = ValueToIntegerInRange(Cell(Cell(v).Rest).First, 0, 65535);
        if (ErrorCode)
            return Nil;
        // x is drawn in its own statement because C++ leaves the evaluation order of arguments
        // open; this way the first draw belongs to x.
        const uint16_t x = RandomBelow(uint16_t(nx));
        return MakePair(IntegerNumber(x), IntegerNumber(RandomBelow(uint16_t(ny))));
    }
    const int32_t n = ValueToIntegerInRange(v, 0, 65535);
    return ErrorCode ? Nil : LongintToAtom(RandomBelow(uint16_t(n)));
}

TValue RandomizeSeed(uint16_t, uint8_t)
{
    Randomize();
    return Nil;
}

// The functions of one real, each with the domain check it needs.
TValue RealFunction(uint16_t code, uint8_t)
{
    TValue v;
    PopValue(v);
    TNumberBuffer n;
    if (!ValueToNumber(v, n))
        return Nil;
    const long double x = n.AsReal();
    long double r = 0;
    // Angles are in degrees on both sides: arctan of 1 gives about 45. A code without a case here
    // would quietly answer 0.
    switch (static_cast<TPrimitiveCode>(code)) {
    case TPrimitiveCode::Arctan:
        r = CheckedReal([](long double t) { return atanl(t); }, x) / DegreeFactor;
        break;
    case TPrimitiveCode::Cos:
        r = CheckedReal([](long double t) { return cosl(t * DegreeFactor); }, x);
        break;
    case TPrimitiveCode::Sin:
        r = CheckedReal([](long double t) { return sinl(t * DegreeFactor); }, x);
        break;
    case TPrimitiveCode::Tan: {
        const long double c = CheckedReal([](long double t) { return cosl(t * DegreeFactor); }, x);
        // Near 90 and 270 degrees the cosine is almost 0 and the tangent grows without bound, so
        // such inputs are refused before the division.
        if (std::fabs(c) < 0.000001L) {
            SetError(NotAllowedValue, v);
            return Nil;
        }
        r = RealDivide(CheckedReal([](long double t) { return sinl(t * DegreeFactor); }, x), c);
        break;
    }
    case TPrimitiveCode::Ln:
        if (x <= 0) {
            SetError(LogarithmDomain, v);
            return Nil;
        }
        r = CheckedReal([](long double t) { return logl(t); }, x);
        break;
    case TPrimitiveCode::Exp:
        r = CheckedReal([](long double t) { return expl(t); }, x);
        break;
    case TPrimitiveCode::Sqrt:
        if (x < 0) {
            SetError(SquareRootDomain, v);
            return Nil;
        }
        r = CheckedReal([](long double t) { return sqrtl(t); }, x);
        break;
    default:
        break;
    }
    return NumberToAtom(RealNumber(r));
}

enum class TComparison { Less, Greater, LessOrEqual, GreaterOrEqual };

TComparison ComparisonOfCode(uint16_t code)
{
    switch (static_cast<TPrimitiveCode>(code)) {
    case TPrimitiveCode::LessP:
    case TPrimitiveCode::Less:
        return TComparison::Less;
    case TPrimitiveCode::GreaterP:
    case TPrimitiveCode::Greater:
        return TComparison::Greater;
    case TPrimitiveCode::LessOrEqual:
        return TComparison::LessOrEqual;
    default:
        return TComparison::GreaterOrEqual;
    }
}

// order is negative, zero or positive as the left value is below, equal to or above the right one.
bool Holds(TComparison c, int order)
{
    switch (c) {
    case TComparison::Less:
        return order < 0;
    case TComparison::Greater:
        return order > 0;
    case TComparison::LessOrEqual:
        return order <= 0;
    case TComparison::GreaterOrEqual:
        return order >= 0;
    }
    return false;
}

int CompareNumbers(const TNumberBuffer& a, const TNumberBuffer& b)
{
    return NumberGreater(a, b) ? 1 : NumberGreater(b, a) ? -1 : 0;
}

bool IsPlainWord(TValue v) { return IsWord(v) && !IsArray(v); }

// Two words that both read as numbers are compared by amount, so 10 is above 9; if either does
// not, CompareWords decides.
int CompareWordValues(TValue a, TValue b)
{
    if (a == b)
        return 0;
    TNumberBuffer x, y;
    if (WordToNumber(a, x) && WordToNumber(b, y))
        return CompareNumbers(x, y);
    return CompareWords(a, b);
}

// The last input decides between words and points, then neighbours are compared from the right:
// less with 1 2 3 tests 2 < 3 and then 1 < 2. No inputs give true, and so does one valid input.
TValue CompareInputs(uint16_t code, std::span<const TValue> inputs)
{
    if (inputs.empty())
        return TruthWord(true);
    const TComparison comparison = ComparisonOfCode(code);
    const TValue lastPopped = inputs.back();
    TNumberBuffer px, py;
    const bool pointMode = !IsPlainWord(lastPopped) && ReadNumberPair(lastPopped, px, py);
    if (!pointMode && !IsPlainWord(lastPopped)) {
        SetError(NotAWordOrArray, lastPopped);
        return Nil;
    }
    bool result = true;
    // A false pair does not end the loop, because the inputs further left must still be checked
    // and may raise an error.
    for (size_t i = inputs.size() - 1; i > 0; --i) {
        const TValue right = inputs[i], left = inputs[i - 1];
        if (pointMode) {
            TNumberBuffer lx, ly, rx, ry;
            if (PairToNumbers(left, lx, ly) || PairToNumbers(right, rx, ry))
                return Nil;
            // Both coordinates must satisfy the comparison, so [1 5] is neither less nor greater
            // than [2 3].
            result = result && Holds(comparison, CompareNumbers(lx, rx)) && Holds(comparison, CompareNumbers(ly, ry));
        } else {
            if (!IsPlainWord(left)) {
                SetError(NotAWordOrArray, left);
                return Nil;
            }
            result = result && Holds(comparison, CompareWordValues(left, right));
        }
    }
    return TruthWord(result);
}

TValue Compare(uint16_t code, uint8_t count)
{
    if (count == 2) {
        std::array<TValue, 2> pair;
        PopValue(pair[1]);
        PopValue(pair[0]);
        // Two words, the common case, compared as CompareInputs compares them.
        if (IsPlainWord(pair[1]) && IsPlainWord(pair[0]))
            return TruthWord(Holds(ComparisonOfCode(code), CompareWordValues(pair[0], pair[1])));
        return CompareInputs(code, pair);
    }
    TInputs room;
    return CompareInputs(code, PopInputs(count, room));
}

}  // namespace

void InstallArithmeticPrimitives()
{
    // A code added to a shared handler needs a row here and, in RealFunction or ComparisonOfCode,
    // a case of its own; otherwise it falls into their default.
    static constexpr TCoreRow Rows[] = {
        {TPrimitiveCode::Arctan, RealFunction},
        {TPrimitiveCode::Cos, RealFunction},
        {TPrimitiveCode::Sin, RealFunction},
        {TPrimitiveCode::Tan, RealFunction},
        {TPrimitiveCode::Ln, RealFunction},
        {TPrimitiveCode::Exp, RealFunction},
        {TPrimitiveCode::Sqrt, RealFunction},
        {TPrimitiveCode::LessP, Compare},
        {TPrimitiveCode::GreaterP, Compare},
        {TPrimitiveCode::LessOrEqual, Compare},
        {TPrimitiveCode::GreaterOrEqual, Compare},
        {TPrimitiveCode::Product, Product},
        {TPrimitiveCode::Quotient, Quotient},
        {TPrimitiveCode::Div, DivOrMod},
        {TPrimitiveCode::Mod, DivOrMod},
        {TPrimitiveCode::SignMinus, SignMinus},
        {TPrimitiveCode::SignPlus, SignPlus},
        {TPrimitiveCode::Int, Int},
        {TPrimitiveCode::Round, Round},
        {TPrimitiveCode::Abs, Abs},
        {TPrimitiveCode::Random, Random},
        {TPrimitiveCode::Randomize, RandomizeSeed},
    };
    SetCoreHandlers(Rows);
}

}  // namespace kestrando

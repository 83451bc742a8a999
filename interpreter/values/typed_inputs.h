#pragma once
// Reading typed inputs from values and from the value stack, and the checks
// that each set one numbered error with the value as datum. The checks and
// the point reader answer true on error.

#include <cstdint>
#include <string_view>

#include "interpreter/base/heap_value.h"
#include "interpreter/heap/value_stack.h"
#include "interpreter/values/number_atoms.h"
#include "interpreter/values/number_buffer.h"
#include "interpreter/values/value_predicates.h"

namespace kestrando {

// Error 4098 with datum v; false.
bool FailNotANumber(TValue v);
// True when v is a number; otherwise error 4098.
inline bool ValueToNumber(TValue v, TNumberBuffer& number) { return WordToNumber(v, number) || FailNotANumber(v); }
inline bool PopNumber(TNumberBuffer& number) { return ValueToNumber(PopValue(), number); }
// Pops b, then a (also when b failed).
bool PopTwoNumbers(TNumberBuffer& a, TNumberBuffer& b);
// The top two values read as numbers, top first, without popping them or setting an error.
inline bool PeekTwoNumbers(TNumberBuffer& top, TNumberBuffer& below)
{
    if (ValueStack == Nil || StackElement(ValueStack).Next == Nil)
        return false;
    return WordToNumber(StackElement(ValueStack).Value, top) &&
           WordToNumber(StackElement(StackElement(ValueStack).Next).Value, below);
}
// A point [x y]: error 4354 when v is not a list of two items, 3074 when an
// item is not a number.
bool PairToNumbers(TValue v, TNumberBuffer& x, TNumberBuffer& y);

// A 32-bit integer (reals truncated). lo < hi asks for that range: outside
// it, or not a number, is error 6 with datum [lo hi v]. Without a range a
// non-number is error 4098 and a real beyond 32 bits error 27 (datum v,
// answer clamped by sign). Answers 0 when an error is already pending.
int32_t ValueToIntegerInRange(TValue v, int32_t lo, int32_t hi);
int32_t PopIntegerInRange(int32_t lo, int32_t hi);

// Error 7 below min, 17 above max.
bool CheckInputCount(uint8_t n, uint8_t min, uint8_t max);

bool CheckWord(TValue v);                // 258
bool CheckWordNotArray(TValue v);        // 2050
bool CheckNonEmptyWord(TValue v);        // 2050, 1026
bool CheckList(TValue v);                // 1538
bool CheckArray(TValue v);               // 1794
bool CheckTwoItems(TValue v);            // 4354
bool CheckFourItems(TValue v);           // 4610
bool CheckFiveItems(TValue v);           // 5890
bool CheckSixItems(TValue v);            // 5890
bool CheckNotEmpty(TValue v);            // 770, 1026, 6146, 2
TValueClass ClassifyNonEmpty(TValue v);  // as CheckNotEmpty
// Only when no error is pending: an empty name, a number, a leading quote
// or colon, or a character of code 32 or less is error 42.
bool CheckProcedureName(std::string_view name);

}  // namespace kestrando

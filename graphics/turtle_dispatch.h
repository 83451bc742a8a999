#pragma once

// The dispatcher of the turtle graphics codes 90, 151-254 and 325-327: it
// pops the inputs a handler takes as numbers or values, runs the handler,
// records a failing code and closes a scene update left open.

#include <cstdint>

#include "interpreter/base/heap_value.h"
#include "interpreter/values/number_buffer.h"

namespace kestrando {

// How the dispatcher reads a handler's inputs.
enum class TTurtleInputs : uint8_t {
    None,    // pops nothing
    Own,     // the handler pops its own inputs (count given)
    Number,  // one number
    TwoNumbers,
    Value,
    TwoValues,
    Integer,  // an integer in the entry's range
    Truth,    // true or false
    List,     // a list (the list error otherwise)
};

// What the dispatcher read; values stay protected while the handler runs.
struct TTurtleArguments {
    uint8_t Count = 0;
    TNumberBuffer Numbers[2];
    TValue Values[2] = {Nil, Nil};
    int32_t Integer = 0;
    bool Truth = false;
};

using TTurtleHandler = TValue (*)(TTurtleArguments& arguments);

// Installs the handler of one code; later parts add theirs the same way.
// low and high bound an Integer input.
void SetTurtleHandler(uint16_t code, TTurtleInputs inputs, TTurtleHandler handler, int32_t low = 0, int32_t high = 0);

TValue DispatchTurtlePrimitives(uint16_t code, uint8_t count);

// For handlers that pop their own inputs: outside min..max the inputs are
// dropped with error 7 or 17, and the answer is false.
bool CheckTurtleInputCount(uint8_t count, uint8_t min, uint8_t max);

// The handlers of the turtle list, motion, pen and sprite primitives, the
// dispatcher in the primitive table and the evaluator's tell-level hooks.
void InstallTurtlePrimitives();

}  // namespace kestrando

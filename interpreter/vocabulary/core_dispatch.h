#pragma once
// DispatchCorePrimitives: the dispatcher of the word, list, arithmetic and
// comparison primitives (codes 92 to 150, 274 to 285, 304 to 308, 318).
// Their handlers are registered by code; until then a code is unassigned.

#include <cstdint>
#include <span>

#include "interpreter/base/heap_value.h"
#include "interpreter/vocabulary/primitive_codes.h"

namespace kestrando {

// Pops the inputs of its primitive (the last on top) and answers its output
// or nil. It is given the code and the input count, so one handler can serve
// a primitive that takes any number of inputs and its operator.
using TCoreHandler = TValue (*)(uint16_t code, uint8_t count);

// The handler of a code. The pairs + and sum, - and difference, * and
// product, / and quotient, < and less?, > and greater?, = and equal? share
// one handler: setting either code sets both. nullptr unassigns.
void SetCoreHandler(uint16_t code, TCoreHandler handler);

// One row of a subsystem's table of core primitives.
struct TCoreRow {
    TPrimitiveCode Code;
    TCoreHandler Handler;
};

// Installs the handler of every row.
void SetCoreHandlers(std::span<const TCoreRow> rows);

// Runs the handler; when it leaves an error and no failing primitive is
// recorded yet, records the code. A code without a case here writes the
// line "??????" and answers nil.
TValue DispatchCorePrimitives(uint16_t code, uint8_t count);

// Registers DispatchCorePrimitives in the dispatch table together with the
// handlers of .mem, .cleanmem and the code 143, which does nothing.
void InstallCorePrimitives();

}  // namespace kestrando

#pragma once
// DispatchFilePrimitives: the dispatcher of the file codes (30 to 62, 64 to
// 68, 313, 314, 319 to 323). Each code is run by the handler registered for
// it; a code without one is unassigned.

#include <cstdint>
#include <span>

#include "interpreter/base/heap_value.h"
#include "interpreter/vocabulary/primitive_codes.h"

namespace kestrando {

using TFileHandler = TValue (*)(uint16_t code, uint8_t count);

// nullptr unassigns the code.
void SetFileHandler(uint16_t code, TFileHandler handler);

// One row of a subsystem's table of file primitives.
struct TFileRow {
    TPrimitiveCode Code;
    TFileHandler Handler;
};

// Installs the handler of every row.
void SetFileHandlers(std::span<const TFileRow> rows);

// Runs the code's handler; when it leaves an error and no failing primitive
// is recorded yet, records the code.
TValue DispatchFilePrimitives(uint16_t code, uint8_t count);

// Registers DispatchFilePrimitives in the dispatch table.
void InstallFilePrimitives();

}  // namespace kestrando

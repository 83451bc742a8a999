#pragma once
// The dispatch table: one dispatcher per primitive code 0 to 328. Each
// subsystem registers the dispatcher of its codes at start; until then its
// codes are unassigned.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "interpreter/base/heap_value.h"

namespace kestrando {

// Given the code and the number of inputs on the value stack (the last on
// top), pops exactly those inputs and answers the output or nil for none.
using TPrimitiveDispatcher = TValue (*)(uint16_t code, uint8_t count);

constexpr std::size_t PrimitiveTableSize = 329;
extern std::array<TPrimitiveDispatcher, PrimitiveTableSize> PrimitiveTable;

enum class TDispatcherName : uint8_t {
    Workspace,  // DispatchWorkspacePrimitives
    File,       // DispatchFilePrimitives
    Mci,        // DispatchMciPrimitives
    TextIO,     // TextIODispatcher
    Turtle,     // DispatchTurtlePrimitives
    Core,       // DispatchCorePrimitives
    Extension,  // ExtensionPrimitive, also every code from 328 up
};

struct TDispatchRange {
    uint16_t First;
    uint16_t Last;
    TDispatcherName Dispatcher;
};

// The codes of each dispatcher; codes in no range are run by the evaluator
// itself or are its frame and token codes.
extern const std::span<const TDispatchRange> DispatchRanges;

// The dispatcher a code belongs to; nullopt for the evaluator's codes.
std::optional<TDispatcherName> DispatcherOfCode(uint16_t code);

// Puts the dispatcher into every entry of its ranges; nullptr makes them
// unassigned again.
void SetDispatcher(TDispatcherName name, TPrimitiveDispatcher dispatcher);

// The entry of every code that no dispatcher runs: fatal internal error 25.
TValue UnassignedPrimitive(uint16_t code, uint8_t count);

// Runs a primitive: codes below 328 through PrimitiveTable, the others
// through the extension modules' dispatcher.
TValue DispatchPrimitive(uint16_t code, uint8_t count);

}  // namespace kestrando

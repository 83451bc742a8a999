#pragma once

#include <cstdint>
#include <optional>

#include "interpreter/base/heap_value.h"

// What the evaluator calls in parts of the program that are installed later.
// A hook left unset means that part is absent; the primitives that need it
// are then unassigned (fatal internal error 25), like any primitive whose
// dispatcher is not installed.

namespace kestrando {

// Turtle tell levels for ask and each.
struct TTellLevelHooks {
    // Opens a new tell level and tells the named turtles; false with ErrorCode set
    // (35 for more than 31 levels, or an error of tell).
    bool (*EnterAskLevel)(TValue names) = nullptr;
    // Opens a level with the first turtle for each; false with ErrorCode set. told is
    // false when no turtle exists (no level is left open then).
    bool (*EnterEachLevel)(bool& told) = nullptr;
    // Tells the next turtle of each; false when none is left.
    bool (*NextEach)() = nullptr;
    void (*LeaveTellLevel)() = nullptr;
};
extern TTellLevelHooks TellLevelHooks;

// Templates of apply, map, filter and generate. Template numbers are packed as
// the RunFrame's Counter holds them; each start answers the first instruction list
// or nil (nothing to do, or an error in ErrorCode).
struct TTemplateHooks {
    TValue (*MakeTemplateCall)(uint32_t& numbers, TValue inputs, TValue templateValue) = nullptr;
    TValue (*StartMap)(uint8_t count, uint32_t& numbers, int32_t& mode, TValue& state) = nullptr;
    TValue (*StartFilter)(TValue& state, int32_t& mode, uint32_t& numbers, TValue data, TValue templateValue) = nullptr;
    TValue (*StartGenerate)(uint32_t& numbers, TValue& state, int32_t& mode) = nullptr;
    // One step of a RunFrame with template state, by mode: the next instruction list,
    // or nil when finished (the state then holds the results, newest first).
    TValue (*Step)(int32_t& mode, TValue lastOutput, TValue& state) = nullptr;
    void (*EraseTemplateNumbers)(uint32_t numbers) = nullptr;
};
extern TTemplateHooks TemplateHooks;

// The item editor, for edit and debug.
struct TItemEditorHooks {
    void (*SetReadBackError)(uint8_t on) = nullptr;
    bool (*NoItemEditorOpen)() = nullptr;
};
extern TItemEditorHooks ItemEditorHooks;

// The extension modules' FINDLINE: a line number for the failing position, or none.
struct TErrorLineQuery {
    TValue Frames;
    TValue Lines;
    TValue CurrentCell;
    TValue LastCell;
    bool WhileReadingItem;
    uint8_t PreviousClass;
};
extern std::optional<uint16_t> (*ExtensionsFindLine)(const TErrorLineQuery& query);

// A box turtle showing the variable of the symbol redraws it.
extern void (*UpdateVariableBox)(TValue symbol);

}  // namespace kestrando

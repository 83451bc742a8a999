/*
 * Routes a core primitive's code to a handler held in an array indexed by that code. Subsystems
 * fill the array through SetCoreHandler or SetCoreHandlers, while InstallCorePrimitives adds three
 * handlers of its own and enters DispatchCorePrimitives in the dispatch table. Registration and
 * dispatch share the HasCase test, so a code that cannot be dispatched is also ignored when a
 * handler is set for it.
 */
#include "interpreter/vocabulary/core_dispatch.h"

#include <array>
#include <string>
#include <utility>

#include "interpreter/base/error_state.h"
#include "interpreter/errors/error_context.h"
#include "interpreter/heap/regions.h"
#include "interpreter/output/output_channels.h"
#include "interpreter/vocabulary/primitive_codes.h"
#include "interpreter/vocabulary/primitive_table.h"

namespace kestrando {

namespace {

// Operators and the primitives that run them.
constexpr std::pair<uint16_t, uint16_t> SharedHandlers[] = {
    {274, 136}, {275, 125}, {276, 126}, {277, 127}, {280, 113}, {281, 114}, {285, 115},
};

// The parentheses, run by the evaluator itself.

std::array<TCoreHandler, PrimitiveTableSize> Handlers{};

bool HasCase(uint16_t code)
{
    // The range test comes first because a code that passes goes on to index Handlers.
    return code < PrimitiveTableSize && DispatcherOfCode(code) == TDispatcherName::Core &&
           code != CodeOf(TPrimitiveCode::OpenParen) && code != CodeOf(TPrimitiveCode::CloseParen);
}

void WriteStandardLine(std::string_view text)
{
    if (!StandardOutputText)
        return;
    std::string line(text);
    line += "\r\n";
    StandardOutputText->Write(line);
}

TValue Mem(uint16_t, uint8_t)
{
    WriteMemoryStatistics(WriteStandardLine);
    return Nil;
}

TValue Nothing(uint16_t, uint8_t) { return Nil; }

TValue CleanMem(uint16_t, uint8_t)
{
    BigClean();
    return Nil;
}

}  // namespace

void SetCoreHandler(uint16_t code, TCoreHandler handler)
{
    if (!HasCase(code))
        return;
    Handlers[code] = handler;
    // Keeps both entries of a pair equal, whichever code is given: setting 274 also fills 136, and
    // setting 136 also fills 274.
    for (auto [op, primitive] : SharedHandlers) {
        if (code == op)
            Handlers[primitive] = handler;
        if (code == primitive)
            Handlers[op] = handler;
    }
}

void SetCoreHandlers(std::span<const TCoreRow> rows)
{
    for (const TCoreRow& row : rows)
        SetCoreHandler(CodeOf(row.Code), row.Handler);
}

TValue DispatchCorePrimitives(uint16_t code, uint8_t count)
{
    if (!HasCase(code)) {
        WriteStandardLine("??????");
        return Nil;
    }
    TCoreHandler handler = Handlers[code];
    if (!handler)
        return UnassignedPrimitive(code, count);
    TValue result = handler(code, count);
    // A code already recorded stays, so an outer primitive does not replace an inner one that
    // failed first.
    if (ErrorCode != 0 && FailedPrimitive == 0)
        FailedPrimitive = code;
    return result;
}

void InstallCorePrimitives()
{
    static constexpr TCoreRow Rows[] = {
        {TPrimitiveCode::DotMem, Mem},
        {TPrimitiveCode::Unnamed143, Nothing},
        {TPrimitiveCode::DotCleanMem, CleanMem},
    };
    SetCoreHandlers(Rows);
    SetDispatcher(TDispatcherName::Core, DispatchCorePrimitives);
}

}  // namespace kestrando

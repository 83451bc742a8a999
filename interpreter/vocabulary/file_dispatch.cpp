/*
 * Runs file primitives through an array of handlers indexed by code, which the setters fill and
 * DispatchFilePrimitives reads once InstallFilePrimitives has entered it in the dispatch table.
 */
#include "interpreter/vocabulary/file_dispatch.h"

#include <array>

#include "interpreter/base/error_state.h"
#include "interpreter/errors/error_context.h"
#include "interpreter/vocabulary/primitive_table.h"

namespace kestrando {

namespace {

std::array<TFileHandler, PrimitiveTableSize> FileHandlers{};

}  // namespace

void SetFileHandler(uint16_t code, TFileHandler handler)
{
    if (code < FileHandlers.size())
        FileHandlers[code] = handler;
}

void SetFileHandlers(std::span<const TFileRow> rows)
{
    for (const TFileRow& row : rows)
        SetFileHandler(CodeOf(row.Code), row.Handler);
}

TValue DispatchFilePrimitives(uint16_t code, uint8_t count)
{
    // A code beyond the array is treated like one without a handler, so both end in
    // UnassignedPrimitive instead of reading out of bounds.
    const TFileHandler handler = code < FileHandlers.size() ? FileHandlers[code] : nullptr;
    if (!handler)
        return UnassignedPrimitive(code, count);
    const TValue result = handler(code, count);
    if (ErrorCode != 0 && FailedPrimitive == 0)
        FailedPrimitive = code;
    return result;
}

void InstallFilePrimitives() { SetDispatcher(TDispatcherName::File, DispatchFilePrimitives); }

}  // namespace kestrando

/*
 * Routes a primitive's code through a table of handlers. InstallFilePrimitives fills the slots for
 * two codes and registers DispatchFilePrimitives as the dispatcher; codes with an empty slot or
 * beyond the table go to UnassignedPrimitive.
 */
#include "interpreter/file_dispatch.h"

#include <array>

#include "interpreter/error_context.h"
#include "interpreter/error_state.h"
#include "interpreter/primitive_table.h"
#include "interpreter/procedure_definition.h"

namespace {

constexpr uint16_t DefineCode = 30;
constexpr uint16_t TextCode = 31;

std::array<TFileHandler, PrimitiveTableSize> FileHandlers{};

} // namespace

void SetFileHandler(uint16_t code, TFileHandler handler)
{
    if (code < FileHandlers.size())
        FileHandlers[code] = handler;
}

TValue DispatchFilePrimitives(uint16_t code, uint8_t count)
{
    const TFileHandler handler = code < FileHandlers.size() ? FileHandlers[code] : nullptr;
    if (!handler)
        return UnassignedPrimitive(code, count);
    const TValue result = handler(code, count);
    // A failure deeper down may have named its primitive already; that first name is kept.
    if (ErrorCode != 0 && FailedPrimitive == 0)
        FailedPrimitive = code;
    return result;
}

void InstallFilePrimitives()
{
    SetFileHandler(DefineCode, DispatchDefinitionPrimitives);
    SetFileHandler(TextCode, DispatchDefinitionPrimitives);
    SetDispatcher(TDispatcherName::File, DispatchFilePrimitives);
}

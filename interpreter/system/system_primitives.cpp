/*
 * Connects system primitives to their handlers. InstallSystemPrimitives first has the date and
 * time handlers installed, then walks the table FileCases and registers each row with the file
 * dispatcher. The handlers share one signature, take their inputs from the value stack and return
 * Nil when they have no result to give.
 */
#include "interpreter/system/system_primitives.h"

#include "interpreter/base/error_codes.h"
#include "interpreter/base/error_state.h"
#include "interpreter/heap/roots.h"
#include "interpreter/heap/value_stack.h"
#include "interpreter/system/bit_primitives.h"
#include "interpreter/system/button_panel_geometry.h"
#include "interpreter/system/date_time_primitives.h"
#include "interpreter/vocabulary/file_dispatch.h"
#include "interpreter/vocabulary/primitive_codes.h"

namespace kestrando {

namespace {

// Running this through the dispatcher defines nothing; it only raises the error.
TValue to(uint16_t, uint8_t)
{
    ErrorCode = ToInsideRunningList;
    return Nil;
}

TValue end(uint16_t, uint8_t)
{
    ErrorCode = EndOutsideDefinition;
    return Nil;
}

// editfile, debug and ignore; pause has no inputs.
TValue DropInputs(uint16_t, uint8_t count)
{
    for (unsigned n = 0; n < count; ++n)
        PopValue();
    return Nil;
}

TValue SetButtonsSize(uint16_t, uint8_t)
{
    // Once popped, the list is no longer held by the stack, so a root keeps it while
    // setbuttonssize works.
    LocalRoot list = PopValue();
    setbuttonssize(list);
    return Nil;
}

TValue ButtonsSize(uint16_t, uint8_t) { return buttonssize(); }

struct TFileCase {
    TPrimitiveCode Code;
    TFileHandler Handler;
};

// One row per primitive code, while a handler may serve several: DropInputs and BitPrimitive each
// stand in four rows.
constexpr TFileCase FileCases[] = {
    {TPrimitiveCode::To, to},
    {TPrimitiveCode::End, end},
    {TPrimitiveCode::EditFile, DropInputs},
    {TPrimitiveCode::Debug, DropInputs},
    {TPrimitiveCode::Pause, DropInputs},
    {TPrimitiveCode::Ignore, DropInputs},
    {TPrimitiveCode::SetButtonsSize, SetButtonsSize},
    {TPrimitiveCode::ButtonsSize, ButtonsSize},
    {TPrimitiveCode::DotAnd, BitPrimitive},
    {TPrimitiveCode::DotOr, BitPrimitive},
    {TPrimitiveCode::DotXor, BitPrimitive},
    {TPrimitiveCode::DotNot, BitPrimitive},
};

}  // namespace

void InstallSystemPrimitives()
{
    InstallDateTimePrimitives();
    for (const TFileCase& c : FileCases)
        SetFileHandler(CodeOf(c.Code), c.Handler);
}

}  // namespace kestrando

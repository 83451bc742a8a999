/*
 * Connects primitive codes and one main window command to the functions that carry them out.
 * Functions that take plain values get small adapters, which pop the input from the value stack
 * and fit the common handler signature. Two tables keep the codes apart by dispatcher, and the
 * install function walks both.
 */
#include "system/system_window_primitives.h"

#include "interpreter/heap/roots.h"
#include "interpreter/heap/value_stack.h"
#include "interpreter/vocabulary/core_dispatch.h"
#include "interpreter/vocabulary/file_dispatch.h"
#include "interpreter/vocabulary/primitive_codes.h"
#include "system/main_window_placement.h"
#include "system/program_start.h"
#include "system/screen_points.h"
#include "system/system_info_primitives.h"
#include "system/task_primitives.h"
#include "system/task_window.h"
#include "windows/main_commands.h"

namespace kestrando {

namespace {

// The popped list stays in a root for the length of the call, and Nil is returned because the
// setter yields no value.
TValue SetLogoSize(uint16_t, uint8_t)
{
    LocalRoot list = PopValue();
    setlogosize(list);
    return Nil;
}

TValue LogoSize(uint16_t, uint8_t) { return logosize(); }

TValue WindowsPos(uint16_t, uint8_t)
{
    LocalRoot point = PopValue();
    return windowspos(point);
}

TValue SetMousePos(uint16_t, uint8_t)
{
    LocalRoot point = PopValue();
    setmousepos(point);
    return Nil;
}

constexpr uint16_t CascadeCommand = 305;

// One row of a dispatch table; Handler has the same signature whether or not it uses code and
// count.
struct TCase {
    TPrimitiveCode Code;
    TValue (*Handler)(uint16_t code, uint8_t count);
};

// These codes go to the file dispatcher and those of CoreCases to the core dispatcher, so a new
// row must go in the table of its own dispatcher.
constexpr TCase FileCases[] = {
    {TPrimitiveCode::RunProgram, runprogram},     {TPrimitiveCode::SetLogoSize, SetLogoSize},
    {TPrimitiveCode::LogoSize, LogoSize},         {TPrimitiveCode::DotWindowsPos, WindowsPos},
    {TPrimitiveCode::SetMousePos, SetMousePos},   {TPrimitiveCode::LoadProblem, loadproblem},
    {TPrimitiveCode::CloseProblem, closeproblem},
};

constexpr TCase CoreCases[] = {
    {TPrimitiveCode::SystemMetrics, systemmetrics},
    {TPrimitiveCode::Clipboard, clipboard},
};

}  // namespace

void InstallSystemWindowPrimitives()
{
    RegisterMainCommand(CascadeCommand, [](uint16_t) { CascadeTaskWindows(); });
    for (const TCase& c : FileCases)
        SetFileHandler(CodeOf(c.Code), c.Handler);
    for (const TCase& c : CoreCases)
        SetCoreHandler(CodeOf(c.Code), c.Handler);
}

}  // namespace kestrando

#include "shell/workspace_reset.h"

#include "console/console_window.h"
#include "graphics/turtle_list.h"
#include "interpreter/code_areas.h"
#include "interpreter/console_service.h"
#include "interpreter/error_context.h"
#include "interpreter/error_report.h"
#include "interpreter/error_state.h"
#include "interpreter/folders.h"
#include "interpreter/heap_regions.h"
#include "interpreter/logo_options.h"
#include "interpreter/primitive_names.h"
#include "interpreter/reader_input.h"
#include "interpreter/source_loading.h"
#include "interpreter/templates.h"
#include "interpreter/text_io.h"
#include "interpreter/workspace.h"
#include "shell/main_window.h"
#include "shell/windows/busy_cursor.h"

std::string IniFileName;

namespace {

constexpr uint8_t StartAttribute = 0xF0;

// What erall resets beyond the symbols of the workspace.
void ResetAll(bool full)
{
    ReadListPrompt = ": ";
    InitFolderPaths();
    ResetTemplateCounter();
    if (full) {
        SetPrimitiveLanguage(0);
        SetErrorDialogs(0);
        if (ConsoleWindowPtr) ConsoleWindowPtr->SetVisibleRows(6);
    }
    ConsoleSetTextAttr(StartAttribute);
    HelpOption = AutoPath = SteppingOption = 0;
    BigClean();
    EndRedirection();
    ReadDecimalSeparator();
    PrintBanner();
    RestartInputLine();
    SetRunState(0);
    StartPhase = 8;
    if (!IniFileName.empty()) LoadSourceFile(IniFileName);
    ErrorCode = 0;
    LastErrorCode = 0;
    ResetBusyCursor();
    TellMask = 1;
    InvalidateToldCache();
    RestartInputLine();
    SetRunState(1);
    RightClicks = 1;
    SetRunState(2);
}

} // namespace

void InstallWorkspaceHooks()
{
    WorkspaceHooks.CloseMainWindow = [] {
        if (MainWindowPtr) MainWindowPtr->close();
    };
    WorkspaceHooks.InsideTellLevel = [] { return TellMask > 1; };
    WorkspaceHooks.ResetAll = ResetAll;
    WorkspaceHooks.ClearCodeAreaCache = ClearCodeAreaCache;
}

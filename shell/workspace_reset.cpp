/*
 * Brings the program back to its starting state when the workspace code asks for it through
 * WorkspaceHooks. ResetAll clears project, folders, graphics, console and input, loads the
 * start-up file again, and then clears the error state and raises the run state.
 * InstallWorkspaceHooks has to run first, since ResetAll is reached through the hook it sets.
 */
#include "shell/workspace_reset.h"

#include "buttons/button_panel.h"
#include "console/console_window.h"
#include "files/project/project_reader.h"
#include "graphics/background.h"
#include "graphics/images/image_commands.h"
#include "graphics/turtle_list.h"
#include "graphics/turtle_shape.h"
#include "interpreter/base/error_state.h"
#include "interpreter/errors/error_context.h"
#include "interpreter/evaluator/error_report.h"
#include "interpreter/heap/regions.h"
#include "interpreter/host/console_service.h"
#include "interpreter/io/folders.h"
#include "interpreter/io/source_loading.h"
#include "interpreter/io/text_io.h"
#include "interpreter/reader/reader_input.h"
#include "interpreter/vocabulary/primitive_names.h"
#include "interpreter/workspace/code_areas.h"
#include "interpreter/workspace/logo_options.h"
#include "interpreter/workspace/templates.h"
#include "interpreter/workspace/workspace.h"
#include "media/music_state.h"
#include "shell/file_commands.h"
#include "shell/main_window.h"
#include "windows/busy_cursor.h"

namespace kestrando {

std::string IniFileName;

namespace {

constexpr uint8_t StartAttribute = 0xF0;

// What erall resets beyond the symbols of the workspace.
void ResetAll(bool full)
{
    ForgetLoadedProject();
    LoadFileName.clear();
    UpdateCaption();
    ReadListPrompt = ": ";
    InitFolderPaths();
    ResetTemplateCounter();
    // Only a full reset touches the primitive language, the error dialogs, the console height and
    // the music; otherwise they keep their current settings.
    if (full) {
        SetPrimitiveLanguage(0);
        SetErrorDialogs(0);
        if (ConsoleWindowPtr)
            ConsoleWindowPtr->SetVisibleRows(6);
        ResetMusic();
    }
    ConsoleSetTextAttr(StartAttribute);
    HelpOption = AutoPath = SteppingOption = 0;
    LoadBuiltinShape();
    ResetWorld();
    ResetImageCommandState();
    RecreateButtonPanel(MainWindowPtr);
    // Comes after the world, image and button resets, so that what they let go can be collected in
    // the same clean.
    BigClean();
    EndRedirection();
    ReadDecimalSeparator();
    PrintBanner();
    RestartInputLine();
    // The start-up file is loaded in run state 0; states 1 and 2 follow once errors, told turtles
    // and the input line are reset.
    SetRunState(0);
    StartPhase = 8;
    if (!IniFileName.empty())
        LoadSourceFile(IniFileName);
    // Drops an error code left by the start-up file, which the top-level loop would otherwise
    // report on its next pass.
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

}  // namespace

void InstallWorkspaceHooks()
{
    WorkspaceHooks.CloseMainWindow = [] {
        if (MainWindowPtr)
            MainWindowPtr->close();
    };
    // TellMask rests at 1, the value ResetAll sets, so only a larger mask means being inside a
    // tell.
    WorkspaceHooks.InsideTellLevel = [] { return TellMask > 1; };
    WorkspaceHooks.ResetAll = ResetAll;
    WorkspaceHooks.ClearCodeAreaCache = ClearCodeAreaCache;
}

}  // namespace kestrando

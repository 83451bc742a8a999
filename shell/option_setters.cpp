/*
 * Keeps the interpreter's options and the main window's check marks in step, and fills the hook
 * tables through which other parts reach the shell. Options set before the main menu exists are
 * only stored, and EnterRunState marks them when it loads the menu. The hooks look up
 * MainWindowPtr when called, so they can be installed before the window is made.
 */
#include "shell/option_setters.h"

#include "console/console_host.h"
#include "editor/memory_window.h"
#include "graphics/boxes/box_editor.h"
#include "graphics/boxes/step_dialog.h"
#include "graphics/page_size.h"
#include "interpreter/evaluator/error_report.h"
#include "interpreter/io/source_loading.h"
#include "interpreter/vocabulary/primitive_names.h"
#include "interpreter/workspace/logo_options.h"
#include "shell/about_dialog.h"
#include "shell/error_dialog.h"
#include "shell/help_window.h"
#include "shell/main_window.h"

namespace kestrando {

namespace {

// Shows or hides the memory window.
constexpr uint16_t ProcedureWindowCommand = 304;

void Check(uint16_t command, bool checked)
{
    if (MainWindowPtr)
        MainWindowPtr->CheckMenuItem(command, checked);
}

}  // namespace

void SetHelpOption(uint8_t value)
{
    // The value is kept as given, but only 1 checks the item: a 2 is stored and leaves it clear.
    HelpOption = value;
    Check(408, value == 1);
}

void SetAutoPathOption(uint8_t value)
{
    AutoPath = value;
    Check(411, value == 1);
}

void SetSteppingOption(uint8_t value)
{
    SteppingOption = value;
    // SteppingActive is the working copy that SetRunState refreshes at each line start; setting it
    // here makes the change count for the current line too.
    SteppingActive = value;
    Check(412, value != 0);
}

void SetHighlightOption(uint8_t flag)
{
    // Any nonzero flag is stored as 1.
    HighlightOption = flag ? 1 : 0;
    Check(409, flag != 0);
}

void SetIndentOption(uint8_t flag)
{
    AutoIndentOption = flag ? 1 : 0;
    Check(410, flag != 0);
}

// No check mark belongs to this one; ShowRunningLook reads the value when it hides windows.
void SetHideTasksOption(uint8_t value) { HideTaskWindows = value; }

void InstallMainWindowHooks()
{
    OptionHooks.SetHelpOption = SetHelpOption;
    OptionHooks.SetAutoPathOption = SetAutoPathOption;
    OptionHooks.SetSteppingOption = SetSteppingOption;
    OptionHooks.SetHighlightOption = SetHighlightOption;
    OptionHooks.SetIndentOption = SetIndentOption;
    OptionHooks.SetHideTasksOption = SetHideTasksOption;
    OptionHooks.SetRunAccelerators = [](uint8_t value) {
        if (MainWindowPtr)
            MainWindowPtr->SetRunAccelerators(value);
    };
    OptionHooks.RunOnlyMode = [] { return ProjectRunMode != 0 || StayAfterRun != 0; };
    OptionHooks.ShowAboutBox = [] { RunAboutDialog(MainWindowPtr); };
    ErrorReportHooks.CheckErrorDialogsItem = [](bool checked) { Check(407, checked); };
    PrimitiveNameHooks.LanguageShown = [](uint8_t language, bool changed) {
        Check(406, language != 0);
        // Merely showing the language must not mark the workspace as unsaved.
        if (changed)
            WorkspaceModified = true;
    };
    SpeedBarHeightHook = [] { return SpeedBarHeight; };
    BoxEditorHooks.StopRunMenuTimer = [] {
        if (MainWindowPtr)
            MainWindowPtr->StopRunMenuTimer();
    };
    // The command toggles, so it is sent only while the window is visible. The result is true only
    // when this call really hid it.
    BoxEditorHooks.HideMemoryWindow = [] {
        if (!MainWindowPtr || !MemoryWindowPtr || !MemoryWindowPtr->isVisible())
            return false;
        MainWindowPtr->Command(ProcedureWindowCommand);
        MainWindowPtr->activateWindow();
        return !MemoryWindowPtr->isVisible();
    };
    BoxEditorHooks.ShowMemoryWindow = [] {
        if (!MainWindowPtr)
            return;
        // The same toggle without a visibility test: call this only after HideMemoryWindow
        // returned true, or it would hide a visible window.
        MainWindowPtr->Command(ProcedureWindowCommand);
        MainWindowPtr->activateWindow();
    };
    ShowHelpTopic = [](uint16_t topic) { ShowHelpTopicFor(topic); };
    TConsoleHost& console = ConsoleHost();
    console.workspaceModified = [] { WorkspaceModified = true; };
    console.showHelpKeyword = [](std::string_view word) { ShowHelpKeyword(word); };
    console.mainCommand = [](int command) {
        if (MainWindowPtr)
            MainWindowPtr->Command(uint16_t(command));
    };
}

}  // namespace kestrando

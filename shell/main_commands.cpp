/*
 * Carries out the main window's numbered commands. TMainWindow::Command looks for a registered
 * handler first, then in the Commands table, and falls back to a notice. The table leads to small
 * functions that act on the window, on the shared options and workspace state, or queue keys for
 * the text window as though they had been typed. Many of them depend on RunState and quietly do
 * nothing in the wrong state.
 */
#include "shell/main_window.h"

#include <QDir>
#include <QMenuBar>

#include <algorithm>
#include <array>

#include "buttons/button_panel.h"
#include "console/console_host.h"
#include "console/console_window.h"
#include "console/history_dialog.h"
#include "editor/memory_window.h"
#include "graphics/page_size.h"
#include "graphics/sprite_compositor.h"
#include "graphics/turtle_graphics.h"
#include "interpreter/base/error_state.h"
#include "interpreter/errors/error_context.h"
#include "interpreter/evaluator/error_report.h"
#include "interpreter/host/console_service.h"
#include "interpreter/io/folders.h"
#include "interpreter/io/source_loading.h"
#include "interpreter/reader/reader_input.h"
#include "interpreter/vocabulary/primitive_names.h"
#include "interpreter/workspace/logo_options.h"
#include "native/os_paths.h"
#include "shell/about_dialog.h"
#include "shell/help_window.h"
#include "shell/logo_application.h"
#include "shell/option_setters.h"
#include "shell/screen_settings_dialog.h"
#include "shell/speed_bar.h"
#include "shell/visible_windows.h"
#include "system/task_chooser.h"
#include "texts/ui_strings.h"
#include "windows/busy_cursor.h"
#include "windows/exec_dialog.h"
#include "windows/main_commands.h"
#include "windows/yes_no_dialogs.h"

namespace kestrando {

namespace {

constexpr uint16_t NotAvailableText = 95;
constexpr uint16_t PictureSizeRefused = 1797;
constexpr uint16_t NoTaskFiles = 39;
constexpr uint32_t MainWindowHelpTopic = 521;

void NotAvailable(TMainWindow& main)
{
    const std::string text = UiString(NotAvailableText);
    ShowNotice(&main, text, MessageText(4));
}

// The extended key (0, code) to the text window.
void ExtendedKey(TMainWindow& main, uint16_t code) { main.TextWindow()->QueueEvent(2, 0, code); }

// Repeats until the dialog is cancelled or the new picture size is accepted; a refused size is
// reported and the dialog opens again. Text height and prompt are applied only after the size went
// through, so a refusal leaves them alone.
void ScreenSettings(TMainWindow& main)
{
    if (RunState == 0)
        return;
    for (;;) {
        // Declared outside the dialog's block because it is still read after the dialog is gone;
        // the dialog itself is destroyed before the picture changes size.
        TScreenSettings settings;
        {
            const auto dialog = CreateScreenSettingsDialog(&main, settings);
            if (ExecDialog(*dialog) != IDOK)
                return;
        }
        const std::string kept = Prompt;
        WorkspaceModified = true;
        BeginBusy(true);
        if (!ChangePictureSize(
                {settings.PictureWidth, settings.PictureHeight, settings.Centred, settings.Scrollable})) {
            // Both the refused and the accepted path end the busy state once. Here that happens
            // before the error is shown.
            EndBusy(true);
            SetErrorMessage("?");
            ErrorCode = PictureSizeRefused;
            ReportErrorInMainWindow(PictureSizeRefused, 0, 0);
            // Cleared after the report, so that the next round does not start with an old error.
            ErrorCode = 0;
            continue;
        }
        main.SetTextWindowHeight(settings.TextRows);
        EndBusy(true);
        // Keys go to the text window only when the prompt really changed.
        if (settings.Prompt != kept) {
            Prompt = settings.Prompt;
            main.TextWindow()->QueueChar(27);
            main.TextWindow()->QueueChar(13);
        }
        return;
    }
}

void ClearText(TMainWindow& main)
{
    BeginBusy(true);
    cleartext();
    RestartInputLine();
    main.TextWindow()->setFocus();
    main.TextWindow()->QueueChar(28);
    EndBusy(true);
}

void ClearGraphics()
{
    BeginBusy(true);
    clearscreen();
    WorkspaceModified = true;
    EndBusy(true);
}

// Toggles the window and keeps two menu items in step: 304 gets the text for the opposite action,
// and 920, the next window command, is enabled on showing because there is now a window to go to.
// On hiding, UpdateNextWindowItem settles the state of 920.
void ProcedureWindow(TMainWindow& main)
{
    if (StayAfterRun || RunState != 1 || !MemoryWindowPtr)
        return;
    if (MemoryWindowPtr->isVisible()) {
        MemoryWindowPtr->hide();
        main.SetMenuItemText(304, 10);
        main.UpdateNextWindowItem(1);
    } else {
        MemoryWindowPtr->show();
        MemoryWindowPtr->activateWindow();
        main.SetMenuItemText(304, 9);
        main.EnableMenuItem(920, true);
    }
}

void OpenTask(TMainWindow& main)
{
    if (RunState != 1)
        return;
    // A problem folder that has no path in the file system is treated like a folder without text
    // files: the error is reported and the chooser does not open.
    const std::optional<std::string> folder = OsPath(ProblemFolder);
    const bool found =
        folder && !QDir(QString::fromStdString(*folder)).entryList({"*.txt", "*.TXT"}, QDir::Files).isEmpty();
    if (!found) {
        ErrorCode = NoTaskFiles;
        ReportErrorInMainWindow(NoTaskFiles, 0, 0);
        ErrorCode = 0;
        return;
    }
    ChooseAndOpenTask(&main);
}

void NextWindow(TMainWindow& main)
{
    QWidget* window = FirstVisibleTopWindow(main);
    // With no other window visible the main window itself comes to the front, so the command has a
    // target in either case.
    if (!window)
        window = &main;
    window->raise();
    window->activateWindow();
}

// One command with two meanings: in RunState 1 it toggles the button panel, otherwise it reaches
// the text window as extended key 68. When FunctionKeys is 1 in those other states, nothing
// happens.
void ButtonPanelOrF10(TMainWindow& main)
{
    if (RunState == 1)
        ToggleButtonPanel();
    else if (FunctionKeys != 1)
        ExtendedKey(main, 68);
}

void Turtles(bool show, bool all)
{
    // Only the commands for all turtles are held back in RunState 0; the other two work in any
    // state.
    if (all && RunState == 0)
        return;
    ShowHideTurtles(show, all);
    WorkspaceModified = true;
}

// Three table entries share this function, so the number has to be tested again: 301 splits, 302
// gives graphics, and 303 takes the last branch.
void Layout(TMainWindow& main, uint16_t command)
{
    if (command == 301)
        main.LayoutSplitScreen();
    else if (command == 302)
        main.LayoutGraphicsScreen();
    else
        main.LayoutTextScreen();
}

using TCommandHandler = void (*)(TMainWindow& main, uint16_t command);

// The handlers are plain function pointers, so a lambda in the table must not capture anything;
// whatever it needs comes from the two parameters or from globals. The option entries work out the
// opposite of the current value and pass it to the setter.
struct TCommandEntry {
    uint16_t Command;
    TCommandHandler Handler;
};

// The commands built here; a handler registered by a later subsystem comes first, and every
// other command number gives the notice.
constexpr TCommandEntry Commands[] = {
    {301, Layout},
    {302, Layout},
    {303, Layout},
    {304, [](TMainWindow& main, uint16_t) { ProcedureWindow(main); }},
    {305, [](TMainWindow&, uint16_t) {}},
    {306,
     [](TMainWindow& main, uint16_t) {
         // A height of 0 means that the bar is hidden, so the test gives true and shows it; any
         // other height hides it.
         main.ShowSpeedBar(SpeedBarHeight == 0);
         WorkspaceModified = true;
     }},
    {309, [](TMainWindow& main,
             uint16_t) { RunBufDialog(&main, [&main] { main.TextWindow()->QueueKey(Qt::Key_Insert, false, true); }); }},
    {401, [](TMainWindow& main, uint16_t) { ScreenSettings(main); }},
    {403, [](TMainWindow&, uint16_t) { ClearGraphics(); }},
    {404, [](TMainWindow& main, uint16_t) { ClearText(main); }},
    {405,
     [](TMainWindow& main, uint16_t) {
         // Text is cleared second, so the command ends with the focus in the text window.
         ClearGraphics();
         ClearText(main);
     }},
    {406, [](TMainWindow&, uint16_t) { SetPrimitiveLanguage(uint8_t(1 - NameLanguage)); }},
    {407, [](TMainWindow&, uint16_t) { SetErrorDialogs(uint8_t(ErrorDialogs ? 0 : 1)); }},
    {408, [](TMainWindow&, uint16_t) { SetHelpOption(uint8_t(HelpOption == 1 ? 0 : 1)); }},
    {409, [](TMainWindow&, uint16_t) { SetHighlightOption(uint8_t(HighlightOption ? 0 : 1)); }},
    {410, [](TMainWindow&, uint16_t) { SetIndentOption(uint8_t(AutoIndentOption ? 0 : 1)); }},
    {411, [](TMainWindow&, uint16_t) { SetAutoPathOption(uint8_t(AutoPath == 1 ? 0 : 1)); }},
    {412, [](TMainWindow&, uint16_t) { SetSteppingOption(uint8_t(SteppingOption ? 0 : 1)); }},
    {500,
     [](TMainWindow& main, uint16_t) {
         // A break is passed on in states 2 and 3 only; in any other state the command has no
         // effect.
         if (RunState == 2 || RunState == 3)
             main.TextWindow()->Break();
     }},
    {501, [](TMainWindow&, uint16_t) { Turtles(false, false); }},
    {502, [](TMainWindow&, uint16_t) { Turtles(true, false); }},
    {503,
     [](TMainWindow& main, uint16_t) {
         if (RunState == 1)
             NotAvailable(main);
     }},
    {504, [](TMainWindow& main, uint16_t) { ExtendedKey(main, 112); }},
    {505, [](TMainWindow&, uint16_t) { Turtles(false, true); }},
    {506, [](TMainWindow&, uint16_t) { Turtles(true, true); }},
    {600, [](TMainWindow&, uint16_t) { ShowHelpTopicFor(MainWindowHelpTopic); }},
    {650, [](TMainWindow& main, uint16_t) { RunAboutDialog(&main); }},
    {800, [](TMainWindow& main, uint16_t) { main.close(); }},
    {920, [](TMainWindow& main, uint16_t) { NextWindow(main); }},
    {995, [](TMainWindow& main, uint16_t) { OpenTask(main); }},
    {996, [](TMainWindow& main, uint16_t) { ExtendedKey(main, 67); }},
    {997, [](TMainWindow& main, uint16_t) { ButtonPanelOrF10(main); }},
    {24320, [](TMainWindow& main, uint16_t) { main.TextWindow()->QueueKey(Qt::Key_Delete, false, true); }},
    {24321, [](TMainWindow& main, uint16_t) { main.TextWindow()->QueueKey(Qt::Key_Insert, true, false); }},
    {24322, [](TMainWindow& main, uint16_t) { main.TextWindow()->QueueKey(Qt::Key_Insert, false, true); }},
};

}  // namespace

void TMainWindow::Command(uint16_t command)
{
    // A registered handler receives only the number, not the window. It also replaces a table
    // entry with the same number, since the function returns before the table is searched.
    if (const TMainCommandHandler registered = RegisteredMainCommand(command)) {
        registered(command);
        return;
    }
    const auto entry = std::find_if(std::begin(Commands), std::end(Commands),
                                    [command](const TCommandEntry& e) { return e.Command == command; });
    // A command that should do nothing still needs an entry, as 305 has; a number without one
    // brings up the notice.
    if (entry != std::end(Commands))
        entry->Handler(*this, command);
    else
        NotAvailable(*this);
}

}  // namespace kestrando

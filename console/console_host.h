#pragma once

// What the text window and the line editor ask of the rest of the program. The start-up code
// fills these in; an empty entry falls back to the default named beside it.

#include <functional>
#include <string>
#include <string_view>

namespace kestrando {

struct TChooserRequest {
    std::string_view word;    // the word the chooser is for (may be empty)
    bool fromEnter = false;   // the Enter chooser rather than F9
    bool fromEditor = false;  // F9 in an editor rather than the command line
};

struct TConsoleHost {
    std::function<int()> runState;      // RunState; default 1 (interactive)
    std::function<int()> functionKeys;  // FunctionKeys; default 1
    std::function<bool()> soundOn;      // SoundOption; default on
    std::function<void()> beep;         // Beep; default QApplication::beep
    // The application's pump and its wait; default Qt's event processing.
    std::function<void()> pumpMessages;
    std::function<void()> waitMessages;
    std::function<void(int)> mainCommand;     // a main-window command (504, 998); default none
    std::function<void()> closeMainWindow;    // WM_CLOSE to the main window; default none
    std::function<void()> workspaceModified;  // WorkspaceModified := 1
    std::function<void(std::string_view)> extensionsHistoryLine;
    std::function<void(std::string_view)> showHelpKeyword;
    // The choosers: true lets an Enter run; result receives the chosen text.
    std::function<bool(const TChooserRequest&, std::string& result)> chooseForWord;
    std::function<bool(std::string& result, bool restricted)> chooseFromMenu;
};

TConsoleHost& ConsoleHost();

int HostRunState();
int HostFunctionKeys();
bool HostSoundOn();
void HostBeep();
void HostPumpMessages();
void HostWaitMessages();

}  // namespace kestrando

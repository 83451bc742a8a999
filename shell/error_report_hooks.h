#pragma once

// Connects the interpreter's error report to the windows.

#include <cstdint>
#include <string_view>

class QWidget;

namespace kestrando {

// The memory window, owner of the dialogs reported there; unset or nil:
// the main window owns them.
extern QWidget* (*ErrorDialogMemoryWindow)();

// Installs the error dialog, the showing of the text window and the menu
// check of the option "error". Called once at start.
void InstallErrorReportHooks();

// The dialog of a report over the window that the report target names: 0
// and 1 the main window, 2 the memory window, 3 the owner given.
int ShowReportDialog(uint8_t target, void* owner, std::string_view title, std::string_view message,
                     std::string_view detail);

}  // namespace kestrando

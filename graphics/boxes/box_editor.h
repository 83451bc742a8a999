#pragma once

// The box editor: the editor control placed over a box turtle, run modally;
// its text is read back by the box kind into the box's variable.

#include "interpreter/base/heap_value.h"

namespace kestrando {

// Opens the editor over the turtle's box and runs it until it closes; true
// when a new value was stored.
bool BoxEditModal(TValue symbol, TValue turtle);

// edit of a variable that a shown, editable box displays; false otherwise.
bool EditVariableInBox(TValue name);

// The main window's part around an open editor; the shell installs them.
struct TBoxEditorHooks {
    // Stops the run-look timer, so that the running look never hides the open editor.
    void (*StopRunMenuTimer)() = nullptr;
    // Main-window command 304 when the memory window is shown, then the main window activated;
    // true when the memory window was hidden.
    bool (*HideMemoryWindow)() = nullptr;
    // Command 304 again, then the main window activated.
    void (*ShowMemoryWindow)() = nullptr;
};
extern TBoxEditorHooks BoxEditorHooks;

// Fills the graphics window's and the workspace's hooks.
void InstallBoxEditor();

}  // namespace kestrando

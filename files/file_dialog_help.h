#pragma once
// The Help button of the file dialogs and the request it makes.

#include <cstdint>

namespace kestrando {

inline constexpr int FileDialogHelpButton = 132;

// Help on a topic for the main window; unset: a Help press does nothing.
extern void (*FileDialogHelp)(uint16_t topic);

// Asks for help on the topic; the dialog stays open.
void AskFileDialogHelp(uint16_t topic);

}  // namespace kestrando

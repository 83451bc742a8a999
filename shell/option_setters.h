#pragma once

// The options that the main window's menu shows: each setter stores its option and sets the
// check mark of its item.

#include <cstdint>

namespace kestrando {

void SetHelpOption(uint8_t value);
void SetAutoPathOption(uint8_t value);
void SetSteppingOption(uint8_t value);
void SetHighlightOption(uint8_t flag);
void SetIndentOption(uint8_t flag);
void SetHideTasksOption(uint8_t value);

// The hooks through which the interpreter and the console reach the main window.
void InstallMainWindowHooks();

}  // namespace kestrando

#pragma once

#include <cstdint>
#include <string>

namespace kestrando {

// The text of a fatal internal error: message text 62 with the code, at most
// 31 characters.
std::string InternalErrorText(uint16_t code);

// The system-modal error box of the fatal paths (caption message text 144);
// the shell installs it. Unset, the text goes to standard error alone.
extern void (*ShowFatalErrorBox)(const std::string& text);

// Makes InternalError show message text 62 with its code (standard error and
// the error box).
void InstallInternalErrorText();

// The start-up could not get its memory: message text 61, exit code 99.
[[noreturn]] void FatalStartupError();

// ProtectCount at the end of start-up; the top level restores it after errors.
extern uint16_t SavedProtectCount;

}  // namespace kestrando

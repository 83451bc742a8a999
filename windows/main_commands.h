#pragma once

// Commands of the main window that later subsystems carry out: each registers its handler by
// command number; the main window asks here before its own commands.

#include <cstdint>

namespace kestrando {

// The commands the extension modules own, in their menus and the memory window's.
constexpr uint16_t FirstExtensionCommand = 2000;
constexpr uint16_t LastExtensionCommand = 2009;

using TMainCommandHandler = void (*)(uint16_t command);

// A nil handler takes the registration back.
void RegisterMainCommand(uint16_t command, TMainCommandHandler handler);
// Nil when none is registered.
TMainCommandHandler RegisteredMainCommand(uint16_t command);

}  // namespace kestrando

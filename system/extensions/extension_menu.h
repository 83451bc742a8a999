#pragma once

#include <cstdint>

#include "windows/main_commands.h"

class QMenu;

namespace kestrando {

// The modules add their items and pop-ups to the main menu, once it is built. An item's data()
// is its command, as the menus of the text table have it.
void AddExtensionMenus(QMenu& menu);

}  // namespace kestrando

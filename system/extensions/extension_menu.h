#pragma once

#include <cstdint>

class QMenu;

namespace kestrando {

constexpr uint16_t FirstExtensionCommand = 2000;
constexpr uint16_t LastExtensionCommand = 2009;

// The modules add their items and pop-ups to the main menu, once it is built. An item's data()
// is its command, as the menus of the text table have it.
void AddExtensionMenus(QMenu& menu);

}  // namespace kestrando

#pragma once

// The twelve icons of the memory window's entries: one for each kind (start-up procedure,
// procedure, variable, property list) and state (no view, view shown, editor open).

#include <QIcon>

namespace kestrando {

constexpr int ItemIconSize = 16;

// kind '0' to '3', state '1' to '3'; an empty icon for anything else.
QIcon ItemIcon(char kind, char state);

}  // namespace kestrando

#pragma once

// Menus built from the text table, and window texts set by number.

#include <QMenu>
#include <QString>

#include <cstdint>
#include <memory>
#include <string_view>

class QWidget;

namespace kestrando {

struct UiMenu;

// A new menu of the table's menu of that name, pop-ups nested; each item's
// data() is its command number. Nil when the table has no such menu.
std::unique_ptr<QMenu> LoadUiMenu(std::string_view name);
// The same from one menu's records.
std::unique_ptr<QMenu> BuildUiMenu(const UiMenu& menu);
// The item of that command number in the menu or its pop-ups; nil when none.
QAction* FindMenuItem(const QMenu& menu, uint16_t command);

// Sets the text of a window or control (its caption, label or contents).
void SetWindowText(QWidget* window, const QString& text);
// Sets a window's text to UI text n cut to 50 characters.
void SetWindowTextById(QWidget* window, uint16_t n);

}  // namespace kestrando

#pragma once

// The main window's top-level children as the run states see them: which count as shown, and
// hiding them while a program runs ("LogoClosed" 1, or 2 for the one that was active).

class QWidget;

namespace kestrando {

// The window classes that the rules name, kept as the windows' object names.
inline constexpr const char* TaskWindowClass = "TUWindow";
inline constexpr const char* VideoWindowClass = "LogoMCIWindow";

// A shown top-level child that is sizable or a task window.
bool IsVisibleTopWindow(const QWidget* window);
int CountVisibleTopWindows(const QWidget& main);
// The first such child in the order they were made; nil when none.
QWidget* FirstVisibleTopWindow(const QWidget& main);
// Task windows only with hideTasks; video windows never.
void HideWindowsForRun(QWidget& main, bool hideTasks);
void RestoreHiddenWindows(QWidget& main);

}  // namespace kestrando

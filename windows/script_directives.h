#pragma once

// The directives of the test seam KESTRANDO_SCRIPT: a script line beginning "@@" is done
// before the next line is typed.
//   @@key K        the key K (QKeySequence text) to the focus widget
//   @@text TEXT    the characters of TEXT typed to the focus widget, without Enter
//   @@menu N       clicks menu item N of the active window (the main window when it has no
//                  menu bar); "[menu N unavailable]" when it is
//                  missing or greyed
//   @@set C TEXT   control C of the next dialog gets TEXT (0 or 1 for a check box)
//   @@press B      button B of the next dialog is pressed

#include <string_view>

namespace kestrando {

bool IsScriptDirective(std::string_view line);
// line is UTF-8.
void RunScriptDirective(std::string_view line);

}  // namespace kestrando

#pragma once

// The directives of the test seam KESTRANDO_SCRIPT: a script line beginning "@@" is done
// before the next line is typed.
//   @@key K        the key K (QKeySequence text) to the focus widget
//   @@text TEXT    the characters of TEXT typed to the focus widget, without Enter
//   @@menu N       clicks menu item N of the active window (the main window when it has no
//                  menu bar); "[menu N unavailable]" when it is
//                  missing or greyed
//   @@set C TEXT   control C of the next dialog gets TEXT (0 or 1 for a check box); a list
//                  item of that text (or row) is selected and activated as by a double click
//   @@press B      button B of the next dialog is pressed
//   @@type C TEXT  TEXT keyed into control C of the next dialog, all of its text selected first
//   @@select C N|TEXT, @@dblclick C N|TEXT   list item N (or of that text) selected or double-clicked;
//                  @@select C N1 N2 ... selects several items together
//   @@scroll C lineup|linedown|pageup|pagedown|top|bottom|N   a scroll bar's action or position
//   @@mouse C press|move|release X Y   the left mouse button at pixel (X, Y) of control C
//   @@pick press|move|release [X Y]   the mouse of the next picker, at turtle point (X, Y); a
//                  picker with nothing queued is cancelled and writes "[picker CAPTION]"
//   @@popup N      the next pop-up menu picks command N (with nothing queued it picks none)
//   @@button N left|right   button N of the shown button panel clicked with that mouse button
//   @@drag N DX DY  Shift and the right mouse button drag button N of the shown panel by (DX, DY)
//   @@show C       writes "[control C] STATE" (an edit's or label's text, a list's row, a bar's
//                  position, "hidden")
//   @@dragitem NAME X Y [view]   Shift and the right button drag variable NAME from the memory
//                  window's list (or its view) to turtle point (X, Y) of the graphics window
//   @@pixel X Y    writes "[pixel X Y] R G B", the main window's colour at (X, Y); negative
//                  coordinates count from its right or bottom edge

#include <functional>
#include <string>
#include <string_view>

namespace kestrando {

bool IsScriptDirective(std::string_view line);
// line is UTF-8.
void RunScriptDirective(std::string_view line);
// A directive of a layer above this one; it gets the rest of the line after its name.
void AddScriptDirective(std::string name, std::function<void(std::string_view rest)> run);

}  // namespace kestrando

#pragma once
// The turtle maker: a turtle's name, place, heading, pen, visibility, tell state and phase mode,
// written as the maketurtle instruction that makes them.

#include <string>
#include <string_view>

class QWidget;

namespace kestrando {

// The edits of coordinates: empty, "-", or a whole real number.
bool NumberTextValid(std::string_view text);
// Two decimals at most, without trailing zeros or a trailing point.
std::string FormatTurtleNumber(long double x);

// The chooser of maketurtle: text is the name typed so far and becomes the instruction's inputs
// (empty when cancelled). Answers the button.
int MakeTurtleCommand(QWidget* parent, std::string& text);

// The turtle at the picture point, or a new one there, set by the dialog and made; errors are
// reported in the main window as errors of maketurtle.
void MakeTurtleAt(QWidget* parent, int x, int y);
// The graphics window's pop-up command 350: MakeTurtleAt at the pop-up's point.
void RegisterMakeTurtleCommand();

}  // namespace kestrando

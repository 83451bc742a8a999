#pragma once

// The font the turtles write in, text measured in it, the text window's
// height and printgraphics.

namespace kestrando {

// The text window's visible rows; set by the main window, unset without one.
struct TTextWindowHooks {
    void (*SetRows)(int rows) = nullptr;
    int (*Rows)() = nullptr;
};
extern TTextWindowHooks TextWindowHooks;

void InstallTextSettingPrimitives();

}  // namespace kestrando

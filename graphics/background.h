#pragma once

// The picture's background colour, setbackground and background, and the
// reset of the whole turtle world that draw makes.

#include <optional>

#include "platform/logo_colours.h"

namespace kestrando {

// BackgroundColour := colour; the drawing surface's background its RGB and
// the picture cleared to it.
void SetBackgroundColour(TColourValue colour);
TColourValue GetBackgroundColour();

// The main window's own background around its children: a colour, or none
// to switch it off. Unset while the main window does not draw one.
extern void (*MainBackgroundHook)(std::optional<TColourValue> rgb);
// The main window's part of the world reset: maximised, split screen, its
// background, caption and icon reset. Unset without a main window.
extern void (*MainWindowResetHook)();

// Every turtle removed, the turtle "0" made anew, the default page, a white
// background, the picture cleared and the graphics options off.
void ResetWorld();

void InstallBackgroundPrimitives();

}  // namespace kestrando

#pragma once

// The turtle graphics as a whole: unit start, graphics start and the reset
// of the picture and the turtles.

#include <cstdint>

#include "platform/logo_colours.h"

namespace kestrando {

// The picture's background; Logo colour 15 in palette-index form at start.
extern TColourValue BackgroundColour;
// The mask mode that getimage passes to the picture capture (setimode).
extern uint8_t ImageMode;

// Unit start: tell level 1, no told chain, white background, image mode 0.
void InitTurtleUnit();
// After the heap exists and the graphics window is installed: the empty
// image, the dirty-rectangle list, the world measured, the built-in shape
// and the first turtle "0".
void StartTurtleGraphics();

// clearscreen (154): the picture cleared, every turtle at home.
void clearscreen();

}  // namespace kestrando

#pragma once

// What a turtle draws with other than by moving: its drawing and fill
// colours, its clip and its point on the picture.

#include <cstdint>
#include <optional>

#include "interpreter/base/heap_value.h"
#include "platform/draw_types.h"

namespace kestrando {

class TGraphWindow;

struct TPicturePoint {
    int X = 0;
    int Y = 0;
};

// The background's RGB when the pen erases, else the pen's.
TColourValue DrawingColour(TValue turtle);
// The background's RGB when the pen erases, else the fill colour's.
TColourValue FillingColour(TValue turtle);
// The turtle's window rectangle in picture pixels (window mode 1 becomes 2);
// none in window mode 0.
std::optional<TRect> TurtleClip(TValue turtle);
// Origin plus the rounded position, y turned down, within the 16-bit range.
TPicturePoint TurtlePoint(TValue turtle);
// The window's pen: drawing colour, width, pen pattern, and the mix.
void SelectTurtlePen(TGraphWindow& window, TValue turtle);

}  // namespace kestrando

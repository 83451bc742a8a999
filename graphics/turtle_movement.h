#pragma once

// Moving a turtle with its pen: one segment, or in wrap mode the pieces
// between the edges.

#include <cstdint>
#include <optional>

#include "interpreter/base/heap_value.h"
#include "platform/draw_types.h"

namespace kestrando {

// The most pieces one wrapping move draws; beyond them the turtle goes
// straight to where the remaining pieces would have left it.
unsigned MaxWrapPieces();

// One pen segment between picture points given as reals (so points far off
// the picture keep their line), drawn on the window and the picture.
void DrawPenSegment(long double x1, long double y1, long double x2, long double y2, TColourValue colour, int width,
                    uint8_t pattern, bool reverse, const std::optional<TRect>& clip);

// Moves the turtle to the target, drawing with its pen; sets PosX and PosY.
void DrawTurtleMove(TValue turtle, long double targetX, long double targetY);

}  // namespace kestrando

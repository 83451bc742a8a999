#pragma once

// Even-odd interior of a polygon in device coordinates.

#include <functional>
#include <span>

#include "platform/draw_types.h"

namespace kestrando {

// A pixel belongs to the interior when its centre (x + 0.5, y + 0.5) lies
// inside the closed polygon by the even-odd rule; span gets the columns
// [x0, x1) of each row in clip. The corners are given as reals so that
// rotated boxes can be filled too.
struct TRealPoint {
    double X;
    double Y;
};
void ForEachPolygonSpan(std::span<const TRealPoint> points, const TRect& clip,
                        const std::function<void(int y, int x0, int x1)>& span);

}  // namespace kestrando

#pragma once

// The region of a flood fill, found before anything is painted.

#include <vector>

#include "platform/draw_types.h"
#include "platform/raster_target.h"

namespace kestrando {

struct TSpan {
    int Y;
    int X0;
    int X1;  // exclusive
};

// The 4-connected pixels inside the target's clip reachable from (x, y): in
// Border mode those that are not of pixel, in Surface mode those that are.
// Empty when the start lies outside the clip or is not part of the region.
std::vector<TSpan> FloodRegion(const TPixelTarget& target, int x, int y, uint32_t pixel, TFloodMode mode);

}  // namespace kestrando

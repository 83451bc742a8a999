#pragma once

// Pixel sets of lines in device coordinates.

#include <cstdint>
#include <functional>

#include "platform/draw_types.h"

namespace kestrando {

// The pixels of a width-1 line from (x1, y1) towards (x2, y2), the end point
// excluded, that lie in clip; plot gets each pixel with its index along the
// line (0 at the start). The minor coordinate of pixel i is the ideal one
// rounded, a half away from the start. Only the visible part is walked.
void ForEachLinePixel(int64_t x1, int64_t y1, int64_t x2, int64_t y2, const TRect& clip,
                      const std::function<void(int x, int y, int64_t index)>& plot);

// True when the pixel at index i of a line drawn in style is on.
bool PenStyleOn(TPenStyle style, int64_t index);

// The rows of a line of the given width from (x1, y1) to (x2, y2) with round
// ends: every pixel whose centre lies within width / 2 of the segment (for
// even widths the segment is moved half a pixel up and left, so the line is
// exactly width pixels across). span gets the columns [x0, x1) of each row in
// clip.
void ForEachCapsuleSpan(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int width, const TRect& clip,
                        const std::function<void(int y, int x0, int x1)>& span);

}  // namespace kestrando

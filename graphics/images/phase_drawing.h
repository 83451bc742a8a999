#pragma once

// A row of an image's phases drawn and measured, as the image dialogs and
// the button panel show them.

#include "interpreter/base/heap_value.h"
#include "platform/draw_context.h"

namespace kestrando {

// Phases first to last (from 1, cut to the phase count) from (x, y) to the
// right, gap pixels apart: a masked phase ANDs its mask and ORs its colour
// bitmap, an unmasked one is copied.
void DrawImagePhases(TDrawContext& dc, int x, int y, int gap, TValue image, unsigned first, unsigned last);

// The sum of the phase widths with a gap between phases, and the greatest
// height; 0 and 0 for the empty image.
void MeasureImagePhases(TValue image, int gap, int& width, int& height);

}  // namespace kestrando

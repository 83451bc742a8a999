#pragma once

#include "interpreter/base/heap_value.h"

namespace kestrando {

// The control list of for: [from to] or [from to step] of numbers, or the same
// of points. Completes it to [from to step], or [from to step fx fy] for points;
// true on error (3074 with the list as datum).
bool PrepareForRange(TValue& control);
// True while the variable's value lies within [to step ...].
bool ForInRange(TValue symbol, TValue range);
// Steps the variable (points row by row, x first, back to fx for the next
// row); false when the loop ends, leaving the variable as it was.
bool ForAdvance(TValue symbol, TValue range);

}  // namespace kestrando

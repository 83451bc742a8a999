#pragma once

#include "interpreter/base/heap_value.h"

namespace kestrando {

// h brought into 0 <= h < 360 as repeated additions or subtractions of 360
// would bring it, for any magnitude.
long double FoldHeading(long double h);

// The turtle's heading folded and written back; the folded value.
long double NormalizeTurtleHeading(TValue turtle);

}  // namespace kestrando

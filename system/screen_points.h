#pragma once
// .windowspos and setmousepos: turtle points as points of the screen.

#include "interpreter/base/heap_value.h"

namespace kestrando {

// [sx sy] of the turtle point [x y]; the empty list for the picture's top left corner.
TValue windowspos(TValue point);
void setmousepos(TValue point);

}  // namespace kestrando

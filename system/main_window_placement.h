#pragma once
// setlogosize and logosize: the main window's outer rectangle, show mode and title.

#include "interpreter/base/heap_value.h"

namespace kestrando {

void setlogosize(TValue list);
TValue logosize();

}  // namespace kestrando

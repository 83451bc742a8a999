#pragma once

#include <cstdint>

namespace kestrando {

// Metrics of the screen and of window parts, by the system's index: 0 and 1 the screen, 2, 3, 20
// and 21 scroll bars, 4 the caption, 5 to 8 and 32 and 33 frames, 15 the menu bar, 30 and 31
// the caption buttons; every other index 0.
int SystemMetric(int index);

}  // namespace kestrando

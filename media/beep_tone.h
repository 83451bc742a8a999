#pragma once

#include <cstdint>

namespace kestrando {

// One square-wave tone through the mixer (37 Hz at least); blocks without pumping until it has
// sounded. Error 261 when there is no audio device or it stopped taking samples.
void BeepTone(uint16_t frequency, uint16_t ms);

}  // namespace kestrando

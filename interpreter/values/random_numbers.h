#pragma once

#include <cstdint>

namespace kestrando {

// The one generator of random, pick and shuffle. Its seed is 0 at every start, so a run
// without randomize repeats its numbers.
// A number from 0 to n - 1 (0 for n = 0).
uint16_t RandomBelow(uint16_t n);
// Seeds the generator from the time of day.
void Randomize();

}  // namespace kestrando

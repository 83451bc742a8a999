/*
 * Advances one shared 32-bit linear congruential seed at each draw and scales it to the range
 * asked for.
 */
#include "interpreter/values/random_numbers.h"

#include "native/clock.h"

namespace kestrando {

namespace {

uint32_t Seed = 0;

}  // namespace

uint16_t RandomBelow(uint16_t n)
{
    Seed = Seed * 134775813u + 1u;
    // A seed of 0x80000000 with n = 10 gives 5.
    return uint16_t((uint64_t(Seed) * n) >> 32);
}

void Randomize()
{
    const TLocalTime now = CurrentLocalTime();
    const uint32_t high = uint32_t(now.Seconds) * 256 + now.Hundredths;
    const uint32_t low = uint32_t(now.Hours) * 256 + now.Minutes;
    Seed = (high << 16) | low;
}

}  // namespace kestrando

#include "interpreter/values/random_numbers.h"

#include <chrono>
#include <ctime>

namespace kestrando {

namespace {

uint32_t Seed = 0;

}  // namespace

uint16_t RandomBelow(uint16_t n)
{
    Seed = Seed * 134775813u + 1u;
    return uint16_t((uint64_t(Seed) * n) >> 32);
}

void Randomize()
{
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    const auto hundredths = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000 / 10;
    const uint32_t high = uint32_t(local.tm_sec) * 256 + uint32_t(hundredths);
    const uint32_t low = uint32_t(local.tm_hour) * 256 + uint32_t(local.tm_min);
    Seed = (high << 16) | low;
}

}  // namespace kestrando

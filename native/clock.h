#pragma once

#include <cstdint>

namespace kestrando {

// The local date and time of day.
struct TLocalTime {
    uint16_t Year = 0;
    uint8_t Month = 1;    // 1 to 12
    uint8_t Day = 1;      // 1 to 31
    uint8_t Weekday = 0;  // 0 = Sunday
    uint8_t Hours = 0;
    uint8_t Minutes = 0;
    uint8_t Seconds = 0;
    uint8_t Hundredths = 0;
};

// The clock of date, time and randomize. KESTRANDO_CLOCK=YYYY-MM-DDTHH:MM:SS.CC freezes it at
// that moment (a test seam); a value that does not read so is ignored.
TLocalTime CurrentLocalTime();

}  // namespace kestrando

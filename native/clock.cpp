/*
 * Answers the local date and time as one TLocalTime, from the system clock or from KESTRANDO_CLOCK
 * when that holds a valid moment. CurrentLocalTime asks FrozenTime first and turns to the system
 * clock when it gives nothing. The variable is read again on each call, and nothing is kept
 * between calls.
 */
#include "native/clock.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>

namespace kestrando {

namespace {

std::optional<TLocalTime> FrozenTime()
{
    const char* text = std::getenv("KESTRANDO_CLOCK");
    if (!text)
        return std::nullopt;
    unsigned year = 0, month = 0, day = 0, hours = 0, minutes = 0, seconds = 0, hundredths = 0;
    char end = 0;
    // A count of 8 would mean that text follows the hundredths and went into end, so only a
    // complete value with nothing after it gives 7.
    if (std::sscanf(text, "%4u-%2u-%2uT%2u:%2u:%2u.%2u%c", &year, &month, &day, &hours, &minutes, &seconds, &hundredths,
                    &end) != 7)
        return std::nullopt;
    using namespace std::chrono;
    const year_month_day date{std::chrono::year(int(year)), std::chrono::month(month), std::chrono::day(day)};
    if (!date.ok() || hours > 23 || minutes > 59 || seconds > 59)
        return std::nullopt;
    TLocalTime t;
    t.Year = uint16_t(year);
    t.Month = uint8_t(month);
    t.Day = uint8_t(day);
    // The text carries no weekday, so it is worked out from the date: 2024-02-29 gives 4, a
    // Thursday.
    t.Weekday = uint8_t(weekday(sys_days(date)).c_encoding());
    t.Hours = uint8_t(hours);
    t.Minutes = uint8_t(minutes);
    t.Seconds = uint8_t(seconds);
    t.Hundredths = uint8_t(hundredths);
    return t;
}

}  // namespace

TLocalTime CurrentLocalTime()
{
    if (const auto frozen = FrozenTime())
        return *frozen;
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    TLocalTime t;
    t.Year = uint16_t(local.tm_year + 1900);
    t.Month = uint8_t(local.tm_mon + 1);
    t.Day = uint8_t(local.tm_mday);
    t.Weekday = uint8_t(local.tm_wday);
    t.Hours = uint8_t(local.tm_hour);
    t.Minutes = uint8_t(local.tm_min);
    t.Seconds = uint8_t(local.tm_sec);
    // Uses the same reading as the seconds, so both belong to one moment: 1234567 ms leaves 567,
    // which is 56 hundredths.
    t.Hundredths = uint8_t(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000 / 10);
    return t;
}

}  // namespace kestrando

#pragma once
// Leap years, month lengths, valid dates and serial day numbers. A year below 100 is taken as
// 1900 + year by every operation here.

#include <cstdint>

namespace kestrando {

bool IsLeapYear(uint16_t year);
// 31, 30, 28 or 29; 0 for a month outside 1 to 12.
uint16_t DaysInMonth(uint16_t month, uint16_t year);
// A real date of the years 1600 to 3999.
bool IsValidDate(uint16_t day, uint16_t month, uint16_t year);
// Days since 1 January 1600; -1 for an invalid date.
int32_t DayNumber(uint16_t day, uint16_t month, uint16_t year);
// 0 = Sunday to 6 = Saturday.
uint8_t WeekdayOf(int32_t dayNumber);

}  // namespace kestrando

/*
 * Does calendar arithmetic in whole numbers on a serial day count, in which 1 January 1600 is day
 * 0.
 */
#include "interpreter/system/calendar.h"

namespace kestrando {

namespace {

uint16_t FullYear(uint16_t year) { return year < 100 ? uint16_t(1900 + year) : year; }

}  // namespace

bool IsLeapYear(uint16_t year)
{
    year = FullYear(year);
    // 2000 is a leap year, 1900 and 4000 are not.
    if (year % 4 != 0 || year % 4000 == 0)
        return false;
    return year % 100 != 0 || year % 400 == 0;
}

uint16_t DaysInMonth(uint16_t month, uint16_t year)
{
    switch (month) {
    case 1:
    case 3:
    case 5:
    case 7:
    case 8:
    case 10:
    case 12:
        return 31;
    case 4:
    case 6:
    case 9:
    case 11:
        return 30;
    case 2:
        return IsLeapYear(year) ? 29 : 28;
    default:
        return 0;
    }
}

bool IsValidDate(uint16_t day, uint16_t month, uint16_t year)
{
    year = FullYear(year);
    return day >= 1 && year >= 1600 && year <= 3999 && month >= 1 && month <= 12 && day <= DaysInMonth(month, year);
}

int32_t DayNumber(uint16_t day, uint16_t month, uint16_t year)
{
    if (!IsValidDate(day, month, year))
        return -1;
    year = FullYear(year);
    // Handled apart because y would be -1 below, where division rounds toward zero and the result
    // comes out one too high.
    if (year == 1600 && month <= 2)
        return month == 1 ? day - 1 : day + 30;
    // The year begins in March, so the leap day ends it.
    const int32_t m = month > 2 ? month - 3 : month + 9;
    const int32_t y = (month > 2 ? year : year - 1) - 1600;
    // 59 makes 1 March 1600 day 60. The terms add the days of whole months, years and centuries: 1
    // January 2000 is 1 + 59 + 306 + 36159 + 109572 = 146097.
    return day + 59 + (153 * m + 2) / 5 + (y % 100) * 1461 / 4 + (y / 100) * 146097 / 4;
}

// Day 0 was a Saturday, hence the 6. The -1 of an invalid date would give 5, so test for it first.
uint8_t WeekdayOf(int32_t dayNumber) { return uint8_t((dayNumber + 6) % 7); }

}  // namespace kestrando

/*
 * Compares day numbers, weekdays and date validation with the civil calendar of std::chrono, then
 * tries dates on the edges of the accepted range.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "interpreter/system/calendar.h"

namespace kestrando {

namespace {

using namespace std::chrono;

TEST(Calendar, DayNumberCountsFromTheFirstOf1600LikeTheCivilCalendar)
{
    const sys_days origin = year{1600} / January / 1;
    // Covers the full range up to 31 December 3999, leap rules included. The origin itself is day
    // 0, and c_encoding numbers weekdays from Sunday as 0.
    for (sys_days d = origin; d < sys_days(year{4000} / January / 1); d += days{1}) {
        const year_month_day ymd{d};
        const auto day = uint16_t(unsigned(ymd.day()));
        const auto month = uint16_t(unsigned(ymd.month()));
        const auto y = uint16_t(int(ymd.year()));
        ASSERT_EQ(DayNumber(day, month, y), (d - origin).count()) << y << "-" << month << "-" << day;
        ASSERT_EQ(WeekdayOf(DayNumber(day, month, y)), weekday(d).c_encoding()) << y << "-" << month << "-" << day;
    }
}

TEST(Calendar, InvalidDates)
{
    struct TCase {
        uint16_t day, month, year;
        bool valid;
    };
    // 1900 has no 29 February because it divides by 100 but not by 400, while 2000 has one. Year
    // 96 passes as the leap year 1996.
    for (const TCase c : {TCase{29, 2, 1900, false},
                          {29, 2, 0, false},
                          {29, 2, 2000, true},
                          {1, 1, 1600, true},
                          {31, 12, 1599, false},
                          {1, 1, 4000, false},
                          {0, 1, 2000, false},
                          {31, 4, 2023, false},
                          {1, 13, 2023, false},
                          {29, 2, 96, true}}) {
        EXPECT_EQ(IsValidDate(c.day, c.month, c.year), c.valid) << c.day << "." << c.month << "." << c.year;
        if (!c.valid) {
            // Valid days start at 0, so -1 cannot be mistaken for a date.
            EXPECT_EQ(DayNumber(c.day, c.month, c.year), -1);
        }
    }
    EXPECT_EQ(DayNumber(1, 3, 95), DayNumber(1, 3, 1995));
    // A month outside the year yields 0 days instead of failing.
    EXPECT_EQ(DaysInMonth(13, 2000), 0);
    EXPECT_EQ(DaysInMonth(2, 2000), 29);
}

}  // namespace

}  // namespace kestrando

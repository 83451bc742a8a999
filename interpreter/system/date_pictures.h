#pragma once
// Date and time pictures: letter tokens stand for the parts of a date or a
// time, text between apostrophes is literal and '' is one apostrophe. Texts
// hold at most 255 characters.

#include <cstdint>
#include <string>
#include <string_view>

namespace kestrando {

constexpr size_t PictureTextLimit = 255;

// Tokens DDDD DDD DD D (weekday, day), MMMM MMM MM M (month), YYYY YY (year),
// in any case. A year below 100 is 1900 + year.
std::string FormatDate(std::string_view picture, uint16_t day, uint16_t month, uint16_t year, uint8_t weekday);

// The picture of the regional settings ([intl] iTime, sTime, s1159, s2359,
// iTLZero) for the parts given; a part of -1 is left out, except the hours.
std::string DefaultTimePicture(int hours, int minutes, int seconds, int hundredths, char separator);

// Tokens HHHH HHH (24-hour clock), HH H (12-hour clock), MM M, SS S, XX X
// (hundredths), in any case; an absent part (-1) counts as 0. An empty picture
// is the default one.
std::string FormatTime(std::string_view picture, int hours, int minutes, int seconds, int hundredths, char separator);

}  // namespace kestrando

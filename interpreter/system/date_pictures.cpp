/*
 * Fills in date and time pictures in two layers: one shared splitter separates quoted text from
 * the rest, and a date or time expander replaces the letter tokens in what is left. The tokens sit
 * in tables ordered longest first, which the matching relies on. An empty time picture is first
 * built from the regional settings and then goes through the same path.
 */
#include "interpreter/system/date_pictures.h"

#include <algorithm>
#include <array>
#include <functional>

#include "interpreter/system/calendar.h"
#include "native/code_page_case.h"
#include "native/profile_strings.h"
#include "texts/ui_strings.h"

namespace kestrando {

namespace {

constexpr char Apostrophe = '\'';
// Stands for a doubled apostrophe while the picture is split.
constexpr char Placeholder = '\0';
constexpr size_t NameLimit = 20;

// Numbers of the interface texts. Months count from 1, so their bases lie one before the first
// name: January is 300 in the long names and 312 in the short ones. Weekdays count from 0, so
// Sunday is 324 or 331 itself.
constexpr uint16_t LongMonthNames = 299;
constexpr uint16_t ShortMonthNames = 311;
constexpr uint16_t LongWeekdayNames = 324;
constexpr uint16_t ShortWeekdayNames = 331;

std::string Name(uint16_t text) { return std::string(UiString(text)).substr(0, NameLimit); }

// Pads but does not shorten: 7 becomes 07, and 1999 stays as it is.
std::string Digits(int n, bool twoDigits)
{
    std::string text = std::to_string(n);
    if (twoDigits && text.size() < 2)
        text.insert(0, 1, '0');
    return text;
}

// Only the text is converted to upper case, so tokens must be given in capitals. position may not
// exceed the text's length, or the unsigned subtraction would wrap round.
bool MatchesAt(std::string_view text, size_t position, std::string_view token)
{
    if (text.size() - position < token.size())
        return false;
    for (size_t i = 0; i < token.size(); ++i) {
        if (UpCaseChar(uint8_t(text[position + i])) != uint8_t(token[i]))
            return false;
    }
    return true;
}

// Splits the picture into segments, expanded, and quoted literals, kept.
std::string ExpandPicture(std::string_view picture, const std::function<std::string(std::string)>& expand)
{
    std::string rest(picture);
    // Doubled apostrophes are replaced before the split, so that each one left opens or closes a
    // literal.
    for (size_t at = rest.find("''"); at != std::string::npos; at = rest.find("''", at + 1))
        rest.replace(at, 2, 1, Placeholder);
    std::string result;
    bool literal = false;
    size_t start = 0;
    // Segments alternate, starting outside quotes: d 'de' mmmm splits into "d ", the literal "de"
    // and " mmmm". A picture that opens with an apostrophe just has an empty first segment.
    while (start < rest.size()) {
        // With no further apostrophe find returns npos, which min cuts to the length; an unclosed
        // literal thus runs to the end of the picture.
        const size_t end = std::min(rest.find(Apostrophe, start), rest.size());
        const std::string part = rest.substr(start, end - start);
        result += literal ? part : expand(part);
        literal = !literal;
        start = end + 1;
    }
    // Must follow the split, or the restored apostrophes would count as quotes.
    std::replace(result.begin(), result.end(), Placeholder, Apostrophe);
    if (result.size() > PictureTextLimit)
        result.resize(PictureTextLimit);
    return result;
}

// Pairs a token with the function that makes its text; all of them take the same four values and
// use the one they need.
struct TDateToken {
    std::string_view Token;
    std::string (*Text)(uint16_t day, uint16_t month, uint16_t year, uint8_t weekday);
};

// The first match wins, so longer tokens must come before their own beginnings: with DD ahead of
// DDDD, a weekday name would come out as the day number twice.
constexpr std::array<TDateToken, 10> DateTokens{{
    {"DDDD", [](uint16_t, uint16_t, uint16_t, uint8_t w) { return Name(uint16_t(LongWeekdayNames + w)); }},
    {"DDD", [](uint16_t, uint16_t, uint16_t, uint8_t w) { return Name(uint16_t(ShortWeekdayNames + w)); }},
    {"DD", [](uint16_t d, uint16_t, uint16_t, uint8_t) { return Digits(d, true); }},
    {"D", [](uint16_t d, uint16_t, uint16_t, uint8_t) { return Digits(d, false); }},
    {"MMMM", [](uint16_t, uint16_t m, uint16_t, uint8_t) { return Name(uint16_t(LongMonthNames + m)); }},
    {"MMM", [](uint16_t, uint16_t m, uint16_t, uint8_t) { return Name(uint16_t(ShortMonthNames + m)); }},
    {"MM", [](uint16_t, uint16_t m, uint16_t, uint8_t) { return Digits(m, true); }},
    {"M", [](uint16_t, uint16_t m, uint16_t, uint8_t) { return Digits(m, false); }},
    {"YYYY", [](uint16_t, uint16_t, uint16_t y, uint8_t) { return Digits(y, false); }},
    {"YY", [](uint16_t, uint16_t, uint16_t y, uint8_t) { return Digits(y % 100, true); }},
}};

// Inserted texts are never scanned again.
std::string ExpandDateSegment(std::string segment, uint16_t day, uint16_t month, uint16_t year, uint8_t weekday)
{
    size_t position = 0;
    while (position < segment.size()) {
        const auto token = std::find_if(DateTokens.begin(), DateTokens.end(),
                                        [&](const TDateToken& t) { return MatchesAt(segment, position, t.Token); });
        if (token == DateTokens.end()) {
            ++position;
            continue;
        }
        const std::string text = token->Text(day, month, year, weekday);
        segment.replace(position, token->Token.size(), text);
        // Steps over the inserted text; otherwise the M, d and y of a name such as Monday would be
        // replaced in turn.
        position += text.size();
    }
    return segment;
}

// Part is the index into the array that FormatTime fills, so the two must keep the same order.
struct TTimeToken {
    std::string_view Token;
    int Part;  // 0 hours (24), 1 hours (12), 2 minutes, 3 seconds, 4 hundredths
    bool TwoDigits;
};

// Each token is replaced throughout the segment before the next is tried, so the longer ones have
// to come first here as well: HH would otherwise use up HHHH.
constexpr std::array<TTimeToken, 10> TimeTokens{{
    {"HHHH", 0, true},
    {"HHH", 0, false},
    {"HH", 1, true},
    {"H", 1, false},
    {"MM", 2, true},
    {"M", 2, false},
    {"SS", 3, true},
    {"S", 3, false},
    {"XX", 4, true},
    {"X", 4, false},
}};

std::string ExpandTimeSegment(std::string segment, const std::array<int, 5>& parts)
{
    // The digits put in match no token, so the search goes on after them.
    for (const TTimeToken& token : TimeTokens) {
        const std::string text = Digits(parts[size_t(token.Part)], token.TwoDigits);
        for (size_t at = 0; at < segment.size();) {
            if (MatchesAt(segment, at, token.Token)) {
                segment.replace(at, token.Token.size(), text);
                at += text.size();
            } else {
                ++at;
            }
        }
    }
    return segment;
}

}  // namespace

std::string FormatDate(std::string_view picture, uint16_t day, uint16_t month, uint16_t year, uint8_t weekday)
{
    // Completed here so that both year tokens agree: 99 gives 1999 for YYYY and 99 for YY.
    const uint16_t fullYear = year < 100 ? uint16_t(1900 + year) : year;
    return ExpandPicture(picture, [&](std::string segment) {
        return ExpandDateSegment(std::move(segment), day, month, fullYear, weekday);
    });
}

std::string DefaultTimePicture(int hours, int minutes, int seconds, int hundredths, char separator)
{
    const int clock24 = GetProfileInt("intl", "iTime", 1) != 0 ? 1 : 0;
    const std::string timeSeparator = GetProfileString("intl", "sTime", ":").substr(0, 4);
    const size_t digits = GetProfileInt("intl", "iTLZero", 1) != 0 ? 2 : 1;
    // The number of h letters encodes both settings: hhhh or hhh for the 24-hour clock, hh or h
    // for the 12-hour clock, the longer of each pair with a leading zero.
    std::string picture = std::string("hhhh").substr(0, size_t(2 * clock24) + digits);
    if (minutes != -1)
        picture += timeSeparator + std::string("mm").substr(0, digits);
    if (seconds != -1)
        picture += timeSeparator + std::string("ss").substr(0, digits);
    // Hundredths follow the caller's separator, not the regional one.
    if (hundredths != -1)
        picture += separator + std::string("xx").substr(0, digits);
    // The 24-hour clock takes s2359 at any hour; the 12-hour clock takes it from 12 on and s1159
    // before that.
    const char* key = clock24 == 1 || hours >= 12 ? "s2359" : "s1159";
    const std::string suffix = GetProfileString("intl", key, "").substr(0, 19);
    // The suffix is quoted because its letters could be tokens: the M of AM would turn into the
    // minutes.
    if (!suffix.empty())
        picture += " '" + suffix + "'";
    return picture;
}

std::string FormatTime(std::string_view picture, int hours, int minutes, int seconds, int hundredths, char separator)
{
    // Calls itself just once, since the default picture contains at least one h and so is not
    // empty.
    if (picture.empty())
        return FormatTime(DefaultTimePicture(hours, minutes, seconds, hundredths, separator), hours, minutes, seconds,
                          hundredths, separator);
    const auto present = [](int part) { return part == -1 ? 0 : part; };
    // The second entry is the hour on the 12-hour clock: 0 gives 11 % 12 + 1 = 12, 12 gives 23 %
    // 12 + 1 = 12, and 13 gives 24 % 12 + 1 = 1.
    const std::array<int, 5> parts{present(hours), (present(hours) + 11) % 12 + 1, present(minutes), present(seconds),
                                   present(hundredths)};
    return ExpandPicture(picture, [&](std::string segment) { return ExpandTimeSegment(std::move(segment), parts); });
}

}  // namespace kestrando

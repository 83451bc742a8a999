/*
 * Supplies the handlers that give the current date and time as number lists and turn a date or
 * time into words under a picture. dateword and timeword pop their inputs last one first, read the
 * date or time list, settle on a picture from the input or the international profile settings, and
 * hand both to the formatter. An empty date or time list asks for the picture itself. Failures
 * travel through the shared ErrorCode and ErrorDatum, so a handler tests ErrorCode after its
 * helpers have run and returns Nil when it is set.
 */
#include "interpreter/system/date_time_primitives.h"

#include <array>
#include <optional>
#include <string>

#include "interpreter/base/error_codes.h"
#include "interpreter/base/error_state.h"
#include "interpreter/heap/objects.h"
#include "interpreter/heap/roots.h"
#include "interpreter/heap/value_stack.h"
#include "interpreter/output/command_text.h"
#include "interpreter/system/calendar.h"
#include "interpreter/system/date_pictures.h"
#include "interpreter/values/list_building.h"
#include "interpreter/values/number_atoms.h"
#include "interpreter/values/number_format.h"
#include "interpreter/values/text_utilities.h"
#include "interpreter/values/typed_inputs.h"
#include "interpreter/values/value_predicates.h"
#include "interpreter/values/words.h"
#include "interpreter/vocabulary/core_dispatch.h"
#include "interpreter/vocabulary/primitive_codes.h"
#include "native/clock.h"
#include "native/profile_strings.h"

namespace kestrando {

namespace {

constexpr std::string_view DefaultDatePicture = "dd.mm.yyyy";

// How the first input of dateword and timeword reads.
enum class TPictureKind { None, EmptyWord, Text, TwoPictures };

// None stands for no usable text and leads the handlers to a default picture; Text is empty unless
// Kind is Text.
struct TPicture {
    TPictureKind Kind = TPictureKind::None;
    std::string Text;
};

void DropInputs(uint8_t count)
{
    for (unsigned n = 0; n < count; ++n)
        PopValue();
}

// Walks the numbers from last to first because a cell may refer only to objects made before it:
// {5, 3} makes the cell of 3 first and then puts 5 in front. Each atom sits in a root of its own
// while Cons allocates.
TValue ListOfNumbers(std::initializer_list<int32_t> numbers)
{
    LocalRoot result = Nil;
    for (auto n = std::rbegin(numbers); n != std::rend(numbers); ++n) {
        LocalRoot number = LongintToAtom(*n);
        result = Cons(0, number, result);
    }
    return result;
}

// A word gives its trimmed text, empty meaning the short form; a list its
// command text, empty meaning none.
TPicture ReadPicture(TValue value)
{
    if (IsArray(value) || !(IsWord(value) || IsList(value))) {
        SetError(WrongListForm, value);
        return {};
    }
    if (IsWord(value)) {
        std::string text = TrimBlanks(getstring(value));
        return text.empty() ? TPicture{TPictureKind::EmptyWord, {}} : TPicture{TPictureKind::Text, std::move(text)};
    }
    std::string text = TrimBlanks(DatumToCommandText(value));
    // The conversion can fail, so its error is tested together with the empty text. Both give
    // None, and the caller tells them apart by ErrorCode.
    if (ErrorCode != 0 || text.empty())
        return {};
    return {TPictureKind::Text, std::move(text)};
}

// Only the first item's kind is tested: a non-empty list there marks a morning and afternoon pair.
// A picture of two plain words has a word first and stays a single picture.
bool IsTwoPictureList(TValue value)
{
    return IsList(value) && ListLength(value) == 2 && IsList(Cell(value).First) && !IsEmptyList(Cell(value).First);
}

// The items of a date or time list, at most four; the list is the datum of a
// missing or extra item.
struct TListItems {
    std::array<TValue, 4> Items{};
    size_t Count = 0;
};

std::optional<TListItems> ReadItems(TValue list)
{
    TListItems items;
    for (TValue cell = list; !IsEmptyList(cell); cell = Cell(cell).Rest) {
        // The test comes before the store, so a fifth item is refused rather than written past the
        // array.
        if (items.Count == items.Items.size()) {
            SetError(WrongListForm, list);
            return std::nullopt;
        }
        items.Items[items.Count++] = Cell(cell).First;
    }
    return items;
}

struct TDate {
    uint16_t Day = 0;
    uint16_t Month = 0;
    uint16_t Year = 0;
    uint8_t Weekday = 0;
};

TDate Today()
{
    const TLocalTime now = CurrentLocalTime();
    return {now.Day, now.Month, now.Year, now.Weekday};
}

// A date list [day month year [weekday]]; false on error.
bool ReadDate(TValue list, TDate& date)
{
    // The list becomes the datum ahead of the checks, because the count test below sets only
    // ErrorCode. Success clears it again at the end.
    ErrorDatum = list;
    if (CheckList(list))
        return false;
    const auto items = ReadItems(list);
    if (!items)
        return false;
    if (items->Count < 3) {
        ErrorCode = WrongListForm;
        return false;
    }
    date.Day = uint16_t(ValueToIntegerInRange(items->Items[0], 1, 31));
    date.Month = uint16_t(ValueToIntegerInRange(items->Items[1], 1, 12));
    int32_t year = ValueToIntegerInRange(items->Items[2], 0, 3999);
    // Years 0 to 99 count from 1900 and years 1600 to 3999 stand as given, so 95 becomes 1995. A
    // year such as 1200 passes the first range, so it is read again with 1600 as the lower bound
    // to raise the range error for that item.
    if (ErrorCode == 0 && year >= 100 && year < 1600)
        year = ValueToIntegerInRange(items->Items[2], 1600, 3999);
    if (ErrorCode != 0)
        return false;
    date.Year = uint16_t(year < 100 ? 1900 + year : year);
    // The separate ranges let 31 February through; the calendar check refuses it before a day
    // number is computed from it.
    if (!IsValidDate(date.Day, date.Month, date.Year)) {
        SetError(WrongListForm, list);
        return false;
    }
    // A weekday in the list is checked for its range and used as given, without comparing it with
    // the date. Only a list of three items has it computed.
    date.Weekday = items->Count == 4 ? uint8_t(ValueToIntegerInRange(items->Items[3], 0, 6))
                                     : WeekdayOf(DayNumber(date.Day, date.Month, date.Year));
    if (ErrorCode != 0)
        return false;
    ErrorDatum = Nil;
    return true;
}

TValue date(uint16_t, uint8_t)
{
    const TDate today = Today();
    return ListOfNumbers({today.Day, today.Month, today.Year, today.Weekday});
}

TValue dateword(uint16_t, uint8_t count)
{
    // CheckInputCount returns true for a wrong count. The inputs are still on the stack then and
    // have to be popped before leaving.
    if (CheckInputCount(count, 0, 2)) {
        DropInputs(count);
        return Nil;
    }
    // The last input lies on top of the stack, so the date list comes off before the picture. Nil
    // marks an input that was not given.
    LocalRoot dateList = count == 2 ? PopValue() : Nil;
    LocalRoot pictureValue = count >= 1 ? PopValue() : Nil;
    TDate when = Today();
    // The empty list must be caught before ReadDate, which refuses a list of fewer than three
    // items.
    const bool noDate = count == 2 && IsEmptyList(dateList);
    if (count == 2 && !noDate && !ReadDate(dateList, when))
        return Nil;
    TPicture picture = pictureValue != Nil ? ReadPicture(pictureValue) : TPicture{};
    if (ErrorCode != 0)
        return Nil;
    // An empty word picks the short date setting; a missing picture or an empty list picks the
    // long one.
    if (picture.Kind != TPictureKind::Text) {
        const char* key = picture.Kind == TPictureKind::EmptyWord ? "sShortDate" : "sLongDate";
        picture.Text = GetProfileString("intl", key, DefaultDatePicture).substr(0, CommandTextLimit);
    }
    if (noDate)
        return MakeWord(picture.Text);
    return MakeWord(FormatDate(picture.Text, when.Day, when.Month, when.Year, when.Weekday));
}

struct TTime {
    std::array<int, 4> Parts{-1, -1, -1, -1};  // hours, minutes, seconds, hundredths; -1 absent
};

TTime Now()
{
    const TLocalTime now = CurrentLocalTime();
    return {{now.Hours, now.Minutes, now.Seconds, now.Hundredths}};
}

// A time list [hours [minutes [seconds [hundredths]]]]; false on error.
bool ReadTime(TValue list, TTime& time)
{
    static constexpr std::array<int32_t, 4> Highest{24, 59, 59, 99};
    ErrorDatum = list;
    if (CheckList(list))
        return false;
    const auto items = ReadItems(list);
    if (!items)
        return false;
    // Stops at the first item that fails. Parts beyond the list stay at -1, so [9 30] gives 9, 30,
    // -1, -1, and the empty list passes with four absent parts.
    for (size_t i = 0; i < items->Count && ErrorCode == 0; ++i)
        time.Parts[i] = ValueToIntegerInRange(items->Items[i], 0, Highest[i]);
    if (ErrorCode != 0)
        return false;
    ErrorDatum = Nil;
    return true;
}

TValue time(uint16_t, uint8_t)
{
    const TTime now = Now();
    return ListOfNumbers({now.Parts[0], now.Parts[1], now.Parts[2], now.Parts[3]});
}

// [[morning picture] [afternoon picture]] of the default pictures.
TValue DefaultPicturePair(int hundredths)
{
    // Hour 12 yields the afternoon picture and hour 0 the morning one. The afternoon word is
    // wrapped twice, so that putting the morning list in front gives two sublists, the shape
    // IsTwoPictureList accepts when the pair comes back as an input.
    LocalRoot afternoon = MakeWord(DefaultTimePicture(12, 0, 0, hundredths, DecimalSeparator));
    afternoon = Cons(0, afternoon, Nil);
    afternoon = Cons(0, afternoon, Nil);
    LocalRoot morning = MakeWord(DefaultTimePicture(0, 0, 0, hundredths, DecimalSeparator));
    morning = Cons(0, morning, Nil);
    return Cons(0, morning, afternoon);
}

TValue timeword(uint16_t, uint8_t count)
{
    if (CheckInputCount(count, 0, 2)) {
        DropInputs(count);
        return Nil;
    }
    LocalRoot timeList = count == 2 ? PopValue() : Nil;
    LocalRoot pictureValue = count >= 1 ? PopValue() : Nil;
    TTime when;
    // Unlike dateword, an empty list does go through the reader here: ReadTime accepts it and
    // leaves the parts at -1, and noTime records the case.
    if (timeList == Nil)
        when = Now();
    else if (!ReadTime(timeList, when))
        return Nil;
    const bool noTime = timeList != Nil && IsEmptyList(timeList);
    auto& [hours, minutes, seconds, hundredths] = when.Parts;
    TPicture picture;
    if (pictureValue != Nil && IsTwoPictureList(pictureValue)) {
        // Without a time there is no hour to choose by, so the pair goes back as it came.
        if (noTime)
            return pictureValue;
        // Hours 0 to 11 take the first picture, 12 to 24 the second.
        const TValue chosen = hours < 12 ? Cell(pictureValue).First : Cell(Cell(pictureValue).Rest).First;
        picture = {TPictureKind::Text, DatumToCommandText(chosen)};
    } else if (pictureValue != Nil) {
        picture = ReadPicture(pictureValue);
    }
    if (ErrorCode != 0)
        return Nil;
    if (picture.Kind != TPictureKind::Text) {
        // The current time shown without a picture leaves out the hundredths, which Now has filled
        // in; -1 marks them absent.
        if (picture.Kind == TPictureKind::None && timeList == Nil)
            hundredths = -1;
        if (noTime) {
            // The empty time list left the hundredths at -1; 0 marks them as present for the
            // default picture.
            if (picture.Kind == TPictureKind::EmptyWord)
                hundredths = 0;
            // A setting of 0 gives separate morning and afternoon pictures; otherwise one picture
            // serves the whole day.
            if (GetProfileInt("intl", "iTime", 1) == 0)
                return DefaultPicturePair(hundredths);
            return MakeWord(DefaultTimePicture(0, 0, 0, hundredths, DecimalSeparator));
        }
        // The parts go in with their -1 marks, so the default picture is made for just this time
        // and then used to format it below.
        picture.Text = DefaultTimePicture(hours, minutes, seconds, hundredths, DecimalSeparator);
    }
    if (noTime)
        return MakeWord(picture.Text);
    return MakeWord(FormatTime(picture.Text, hours, minutes, seconds, hundredths, DecimalSeparator));
}

}  // namespace

void InstallDateTimePrimitives()
{
    SetCoreHandler(CodeOf(TPrimitiveCode::Time), time);
    SetCoreHandler(CodeOf(TPrimitiveCode::TimeWord), timeword);
    SetCoreHandler(CodeOf(TPrimitiveCode::Date), date);
    SetCoreHandler(CodeOf(TPrimitiveCode::DateWord), dateword);
}

}  // namespace kestrando

#include "buttons/panel_button_record.h"

#include <array>

#include "buttons/button_picture.h"
#include "graphics/images/image_values.h"
#include "graphics/turtle_shape.h"
#include "interpreter/base/error_codes.h"
#include "interpreter/base/error_state.h"
#include "interpreter/heap/objects.h"
#include "interpreter/heap/roots.h"
#include "interpreter/output/command_text.h"
#include "interpreter/reader/reader.h"
#include "interpreter/values/list_building.h"
#include "interpreter/values/number_atoms.h"
#include "interpreter/values/typed_inputs.h"
#include "interpreter/values/value_predicates.h"
#include "interpreter/values/words.h"

namespace kestrando {

namespace {

constexpr int32_t Coordinate = 32767;

// The item printed without brackets, at most limit characters (error 5122 naming it).
bool ItemText(TValue itemValue, size_t limit, std::string& text)
{
    const LocalRoot item = itemValue;
    text = DatumToCommandText(item);
    if (ErrorCode != 0)
        return true;
    if (text.size() > limit)
        return SetError(TextTooLong, item);
    return false;
}

bool StartsPictureName(TValue item)
{
    const uint8_t c = IsWord(item) ? FirstChar(item) : 0;
    return c == '"' || c == ':';
}

bool ReadGeometry(TValue geometry, TValue whole, TPanelButtonRecord& record)
{
    if (!IsList(geometry))
        return SetError(WrongListForm, whole);
    if (IsEmptyList(geometry))
        return false;
    if (ListLength(geometry) > 4)
        return SetError(WrongListForm, whole);
    std::array<int16_t*, 4> fields{&record.X, &record.Y, &record.Dx, &record.Dy};
    TValue cell = geometry;
    for (int16_t* field : fields) {
        if (IsEmptyList(cell))
            break;
        const int32_t n = ValueToIntegerInRange(Cell(cell).First, -Coordinate, Coordinate);
        if (ErrorCode != 0)
            return true;
        *field = static_cast<int16_t>(n);
        cell = Cell(cell).Rest;
    }
    return false;
}

// A picture button takes the size of its first phase.
void PictureSize(TPanelButtonRecord& record)
{
    const TPhaseData phase = PhaseData(PhaseOf(record.Picture, 1));
    record.Dx = static_cast<int16_t>(phase.Width);
    record.Dy = static_cast<int16_t>(phase.Height);
    record.Caption.clear();
}

TValue GeometryList(const TPanelButtonRecord& record)
{
    LocalRoot list = Nil;
    for (const int16_t n : {record.Dy, record.Dx, record.Y, record.X}) {
        LocalRoot number = LongintToAtom(n);
        list = Cons(0, number, list);
    }
    return list;
}

}  // namespace

TPanelButtonRecord DefaultButtonRecord(int16_t width, int16_t height)
{
    TPanelButtonRecord record;
    record.Dx = width;
    record.Dy = height;
    return record;
}

bool ElementToRecord(TValue elementValue, TValue wholeValue, TPanelButtonRecord& record)
{
    const LocalRoot element = elementValue;
    const LocalRoot whole = wholeValue;
    if (!IsList(element))
        return SetError(WrongListForm, whole);
    if (IsEmptyList(element))
        return false;
    const LocalRoot first = Cell(element).First;
    if (StartsPictureName(first)) {
        const std::string text = getstring(first);
        if (!BuildButtonPicture(std::string_view(text).substr(text.front() == '"' ? 1 : 0), {}, record.Picture))
            return ErrorCode != 0 || SetError(NotAnArray, first);
        PictureSize(record);
    } else if (IsFlatList(element)) {
        return ItemText(element, ButtonCaptionLimit, record.Caption);
    } else if (IsArray(first)) {
        if (PhaseCount(first) == 0)
            return SetError(EmptyArrayGiven, first);
        record.Picture = first;
        if (!BuildButtonPicture({}, {}, record.Picture))
            return true;
        PictureSize(record);
    } else if (ItemText(first, ButtonCaptionLimit, record.Caption)) {
        return true;
    }
    LocalRoot rest = Cell(element).Rest;
    if (IsEmptyList(rest))
        return false;
    const TValue command = Cell(rest).First;
    if (!IsList(command))
        return SetError(WrongListForm, whole);
    if (!IsEmptyList(command)) {
        if (ItemText(command, ButtonCommandLimit, record.Command))
            return true;
        record.Command += '\r';
    }
    rest = Cell(rest).Rest;
    if (IsEmptyList(rest))
        return false;
    if (!IsEmptyList(Cell(rest).Rest))
        return SetError(WrongListForm, whole);
    return ReadGeometry(Cell(rest).First, whole, record);
}

bool IsEmptyButtonRecord(const TPanelButtonRecord& record, int16_t gridX, int16_t gridY, int16_t width, int16_t height)
{
    return record.Caption.empty() && record.Command.empty() && record.Picture == Nil &&
           (!record.ApplyGeometry ||
            (record.X == gridX && record.Y == gridY && record.Dx == width && record.Dy == height));
}

TValue RecordToDescription(const TPanelButtonRecord& record, int16_t gridX, int16_t gridY, int16_t width,
                           int16_t height)
{
    if (IsEmptyButtonRecord(record, gridX, gridY, width, height))
        return EmptyList;
    LocalRoot picture = record.Picture;
    const bool placed = record.ApplyGeometry;
    LocalRoot geometry = placed ? GeometryList(record) : Nil;
    std::string command = record.Command;
    if (!command.empty() && command.back() == '\r')
        command.pop_back();
    LocalRoot commandList = command.empty() ? Nil : ParseString(command);
    LocalRoot first = picture != Nil ? TValue(picture) : ParseString(record.Caption);
    // A caption that reads as words alone stands for itself, unless it would read as a picture.
    if (geometry == Nil && commandList == Nil && record.Picture == Nil && IsFlatList(first) && !IsEmptyList(first) &&
        !StartsPictureName(Cell(first).First))
        return first;
    LocalRoot list = Nil;
    if (geometry != Nil)
        list = Cons(0, geometry, list);
    if (commandList != Nil || geometry != Nil)
        list = Cons(0, commandList != Nil ? TValue(commandList) : EmptyList, list);
    return Cons(0, first, list);
}

}  // namespace kestrando

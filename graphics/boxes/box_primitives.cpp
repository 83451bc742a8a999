// setboxmode, setbox and getbox.
#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "graphics/boxes/box_font.h"
#include "graphics/boxes/box_layout.h"
#include "graphics/boxes/box_turtles.h"
#include "graphics/mouse_events.h"
#include "graphics/sprite_compositor.h"
#include "graphics/turtle_dispatch.h"
#include "graphics/turtle_list.h"
#include "graphics/turtle_shape.h"
#include "interpreter/base/error_codes.h"
#include "interpreter/base/error_state.h"
#include "interpreter/heap/objects.h"
#include "interpreter/heap/roots.h"
#include "interpreter/heap/value_stack.h"
#include "interpreter/values/list_building.h"
#include "interpreter/values/number_atoms.h"
#include "interpreter/values/typed_inputs.h"
#include "interpreter/values/value_predicates.h"
#include "interpreter/values/words.h"
#include "interpreter/vocabulary/primitive_codes.h"
#include "interpreter/vocabulary/primitive_names.h"
#include "texts/ui_strings.h"

namespace kestrando {

namespace {

// The order must match BoxKeys, because KeyWord uses the key's number as an index into that table.
enum class TBoxKey : uint8_t { Size, From, Title, Frame, Edit, Bg, Offset, Margin, Pp, Asize, Mouse };

struct TBoxKeyName {
    TBoxKey Key;
    const char* Name;
    uint16_t SecondName;  // UI text of the second language
};

constexpr std::array<TBoxKeyName, 11> BoxKeys{{
    {TBoxKey::Size, "size", 250},
    {TBoxKey::From, "from", 251},
    {TBoxKey::Title, "title", 252},
    {TBoxKey::Frame, "frame", 253},
    {TBoxKey::Edit, "edit", 254},
    {TBoxKey::Bg, "bg", 255},
    {TBoxKey::Offset, "offset", 256},
    {TBoxKey::Margin, "margin", 257},
    {TBoxKey::Pp, "pp", 258},
    {TBoxKey::Asize, "asize", 259},
    {TBoxKey::Mouse, "mouse", 260},
}};

// The keys of the whole property list, in its order.
constexpr std::array<TBoxKey, 9> ListedKeys{TBoxKey::Pp,     TBoxKey::Size,   TBoxKey::Title,
                                            TBoxKey::Frame,  TBoxKey::Bg,     TBoxKey::Edit,
                                            TBoxKey::Offset, TBoxKey::Margin, TBoxKey::From};

// The key named by a word; error 2818 with the key otherwise.
std::optional<TBoxKey> KeyOf(TValue word)
{
    // The first name is accepted in both languages; the second counts only when NameLanguage is 1
    // and its UI text is not empty.
    for (const TBoxKeyName& k : BoxKeys) {
        if (CompareWordToString(word, k.Name) == 0)
            return k.Key;
        if (NameLanguage == 1) {
            const std::string_view second = UiString(k.SecondName);
            if (!second.empty() && CompareWordToString(word, second) == 0)
                return k.Key;
        }
    }
    SetError(NotAllowedValue, word);
    return std::nullopt;
}

TValue KeyWord(TBoxKey key)
{
    const TBoxKeyName& k = BoxKeys[size_t(key)];
    // Falls back to the first name when the second language has no text for the key.
    if (NameLanguage == 1) {
        const std::string_view second = UiString(k.SecondName);
        if (!second.empty())
            return MakeWord(second);
    }
    return MakeWord(k.Name);
}

struct TPair {
    int First = 0;
    int Second = 0;
    friend bool operator==(const TPair&, const TPair&) = default;
};

// The settings a setbox list gives.
struct TBoxSettings {
    // An empty field means the list did not name that key, so the turtle keeps its present value.
    std::optional<TPair> Size;
    std::optional<TPair> From;
    std::optional<bool> Title;
    std::optional<bool> Frame;
    std::optional<bool> Edit;
    std::optional<uint8_t> Background;
    std::optional<int16_t> Offset;
    std::optional<int8_t> Margin;
    std::optional<uint8_t> Kind;
};

// [a b] each clamped to lo..hi; the empty list is 0 0.
std::optional<TPair> ReadPair(TValue value, int lo, int hi)
{
    // For a size, 0 0 means fit to the text; for a slider's range, it means not set.
    if (IsEmptyList(value))
        return TPair{0, 0};
    TNumberBuffer a, b;
    if (PairToNumbers(value, a, b))
        return std::nullopt;
    // Clamped as a real number before the conversion, so a huge input cannot overflow int; a
    // fraction is then cut off. With limits 0 and 99, [120 -3] becomes 99 0.
    auto clamp = [&](const TNumberBuffer& n) { return int(std::clamp<long double>(n.AsReal(), lo, hi)); };
    return TPair{clamp(a), clamp(b)};
}

bool FailWithKey(TBoxKey key)
{
    SetError(NotAllowedValue, KeyWord(key));
    return false;
}

// Success is read from the global ErrorCode at the end, so it must be zero on entry. A failed
// conversion may still leave something in s, which setbox drops by returning before it applies any
// setting.
bool ReadSetting(TBoxSettings& s, TBoxKey key, TValue value)
{
    auto integer = [&](int32_t lo, int32_t hi) { return ValueToIntegerInRange(value, lo, hi); };
    switch (key) {
    case TBoxKey::Size:
        s.Size = ReadPair(value, 0, 99);
        break;
    case TBoxKey::From:
        s.From = ReadPair(value, -32767, 32767);
        // A range must rise. [5 5] or [9 2] becomes 0 0, which ApplySettings turns into 1 to 10 on
        // a slider.
        if (s.From && s.From->First >= s.From->Second)
            s.From = TPair{0, 0};
        break;
    case TBoxKey::Title:
        s.Title = integer(0, 1) == 1;
        break;
    case TBoxKey::Frame:
        s.Frame = integer(0, 1) == 1;
        break;
    case TBoxKey::Edit:
        s.Edit = integer(0, 1) == 1;
        break;
    case TBoxKey::Bg: {
        const int32_t n = integer(-1, 15);
        // The stored byte is the colour plus 1, so that 0 can stand for white: 7 is stored as 8,
        // 15 as 0 and -1 as 255. Property reverses this.
        s.Background = uint8_t(n < 0 ? BoxTransparent : n == 15 ? BoxWhite : n + 1);
        break;
    }
    case TBoxKey::Offset:
        s.Offset = int16_t(integer(-1000, 1000));
        break;
    case TBoxKey::Margin:
        s.Margin = int8_t(integer(-99, 99));
        break;
    case TBoxKey::Pp:
        s.Kind = uint8_t(integer(1, 6));
        break;
    // These two can be read with getbox but not set.
    case TBoxKey::Asize:
    case TBoxKey::Mouse:
        return FailWithKey(key);
    }
    return ErrorCode == 0;
}

// A setting that was not given never counts as a difference.
template <class T> bool Differs(const std::optional<T>& given, T present) { return given && *given != present; }

// The bits are stored negated: a set bit hides the part or forbids editing, so a clear bit reads
// as true.
bool Flag(const TTurtle& t, uint8_t bit) { return (t.BoxKind & bit) == 0; }

// Compares in the form the turtle stores, so that setbox can leave out the redraw when the list
// repeats what the box already has.
bool AnyChange(const TBoxSettings& s, const TTurtle& t)
{
    return Differs(s.Size, TPair{t.BoxColumns, t.BoxRows}) || Differs(s.From, TPair{t.SliderMin, t.SliderMax}) ||
           Differs(s.Title, Flag(t, BoxNoTitle)) || Differs(s.Frame, Flag(t, BoxNoFrame)) ||
           Differs(s.Edit, Flag(t, BoxNotEditable)) || Differs(s.Background, t.BoxBackground) ||
           Differs(s.Offset, t.BoxOffset) || Differs(s.Margin, t.BoxMargin) ||
           Differs(s.Kind, uint8_t(t.BoxKind & BoxKindMask));
}

void SetBit(uint8_t& kind, uint8_t bit, std::optional<bool> shown)
{
    // Without a given value the bit stays as it is.
    if (shown)
        kind = uint8_t(*shown ? kind & ~bit : kind | bit);
}

void ApplySettings(const TBoxSettings& given, TValue turtle)
{
    TTurtle& t = Turtle(turtle);
    // A copy, because the slider defaults below depend on this turtle and must not carry over to
    // the next one told.
    TBoxSettings s = given;
    // Only the change to a slider brings these defaults, and values given in the same list win. A
    // white box given just pp 6 gets background 8, which getbox reports as bg 7, and stops being
    // editable.
    if (s.Kind == SliderBoxKind && (t.BoxKind & BoxKindMask) != SliderBoxKind) {
        if (!s.Background && t.BoxBackground == BoxWhite)
            s.Background = 8;
        if (!s.Edit)
            s.Edit = false;
    }
    if (s.Size) {
        // The casts lose nothing, since ReadPair has limited both numbers to 0..99.
        t.BoxColumns = uint8_t(s.Size->First);
        t.BoxRows = uint8_t(s.Size->Second);
    }
    if (s.From) {
        t.SliderMin = int16_t(s.From->First);
        t.SliderMax = int16_t(s.From->Second);
    }
    SetBit(t.BoxKind, BoxNoTitle, s.Title);
    SetBit(t.BoxKind, BoxNoFrame, s.Frame);
    SetBit(t.BoxKind, BoxNotEditable, s.Edit);
    if (s.Background)
        t.BoxBackground = *s.Background;
    if (s.Offset)
        t.BoxOffset = *s.Offset;
    if (s.Margin)
        t.BoxMargin = *s.Margin;
    // Replaces the low four bits only, which keeps the flags set just above.
    if (s.Kind)
        t.BoxKind = uint8_t((t.BoxKind & ~BoxKindMask) | *s.Kind);
    // Comes last, so that it sees the final kind and range, whether they were given now or already
    // stored.
    if ((t.BoxKind & BoxKindMask) == SliderBoxKind && t.SliderMin == 0 && t.SliderMax == 0) {
        t.SliderMin = 1;
        t.SliderMax = 10;
    }
}

TValue setboxmode(TTurtleArguments& a)
{
    // The scene update stays open over the whole loop and is flushed once, after the last turtle.
    BeginSceneUpdate();
    for (LocalRoot t = ToldTurtles(); t != Nil; t = Turtle(t).NextTold)
        SetBoxMode(0, t, false, a.Truth);
    FlushSceneUpdate();
    return Nil;
}

TValue setbox(TTurtleArguments& a)
{
    // The whole list is read before a turtle is touched, so an error in a late pair leaves all
    // boxes unchanged. When a key is repeated, the last value wins.
    TBoxSettings settings;
    for (TValue rest = a.Values[0]; rest != Nil && !IsEmptyList(rest);) {
        const TValue keyValue = Cell(rest).First;
        if (CheckNonEmptyWord(keyValue))
            return Nil;
        const std::optional<TBoxKey> key = KeyOf(keyValue);
        if (!key)
            return Nil;
        // A key without a value is an error of the list; its name has been checked first, so an
        // unknown last key is reported as such.
        if (Cell(rest).Rest == Nil) {
            SetError(WrongListForm, rest);
            return Nil;
        }
        rest = Cell(rest).Rest;
        if (!ReadSetting(settings, *key, Cell(rest).First))
            return Nil;
        rest = Cell(rest).Rest;
    }
    BeginSceneUpdate();
    for (LocalRoot t = ToldTurtles(); t != Nil; t = Turtle(t).NextTold) {
        // Kind 0 marks a turtle that is not a box; it is passed over without an error.
        if (Turtle(t).BoxKind == 0 || !AnyChange(settings, Turtle(t)))
            continue;
        ApplySettings(settings, t);
        RedrawBox(t);
    }
    FlushSceneUpdate();
    return Nil;
}

TValue Pair(int a, int b) { return MakePair(IntegerNumber(a), IntegerNumber(b)); }

TValue MousePlace(const TTurtle& t)
{
    if (!t.Shown || PhaseCount(t.Shape) == 0)
        return EmptyList;
    const TBoxFontMetrics& f = BoxFont();
    // The 2 is the inset at which the box's text begins, so column 1 starts at the first
    // character.
    const int h = MouseX - (t.SpriteRect[0] + 2);
    int v = MouseY - (t.SpriteRect[1] + 2);
    // A vertical slider has no title bar, so no title height may be taken off for it.
    const bool vertical = t.BoxColumns < t.BoxRows && (t.BoxKind & BoxKindMask) == SliderBoxKind;
    const int column = h / f.CharWidth + 1;
    // Kept so that a place above the box can be told from one on the title bar, which is row 0.
    // With a title of 19 and lines of 16, 10 pixels down gives row 0 and 40 gives 21 / 16 + 1 = 2.
    const int unadjusted = v;
    if ((t.BoxKind & BoxNoTitle) == 0 && !vertical)
        v -= f.TitleHeight;
    const int row = v < 0 ? 0 : v / f.CharHeight + 1;
    // h needs its own test: division rounds toward zero, so -3 / 8 + 1 would pass as column 1.
    if (h < 0 || unadjusted < 0 || column < 1 || column > t.BoxSize[0] || row > t.BoxSize[1])
        return EmptyList;
    return Pair(column, row);
}

TValue Property(TBoxKey key, TValue turtle)
{
    // The fields are handed on as plain integers, so t is not used again once a number or pair is
    // being made.
    const TTurtle& t = Turtle(turtle);
    switch (key) {
    case TBoxKey::Size:
        return Pair(t.BoxColumns, t.BoxRows);
    case TBoxKey::From:
        return Pair(t.SliderMin, t.SliderMax);
    case TBoxKey::Title:
        return LongintToAtom(Flag(t, BoxNoTitle));
    case TBoxKey::Frame:
        return LongintToAtom(Flag(t, BoxNoFrame));
    case TBoxKey::Edit:
        return LongintToAtom(Flag(t, BoxNotEditable));
    case TBoxKey::Bg:
        return LongintToAtom(t.BoxBackground == BoxTransparent ? -1
                             : t.BoxBackground == BoxWhite     ? 15
                                                               : t.BoxBackground - 1);
    case TBoxKey::Offset:
        return LongintToAtom(t.BoxOffset);
    case TBoxKey::Margin:
        return LongintToAtom(t.BoxMargin);
    case TBoxKey::Pp:
        return LongintToAtom(t.BoxKind & BoxKindMask);
    case TBoxKey::Asize:
        return Pair(t.BoxSize[0], t.BoxSize[1]);
    case TBoxKey::Mouse:
        return MousePlace(t);
    }
    return EmptyList;
}

TValue AllProperties(TValue turtleValue)
{
    LocalRoot turtle = turtleValue;
    LocalRoot list = Nil;
    // Runs backwards because Cons adds at the front; the value goes in before its key, so the list
    // reads key, then value. ListedKeys leaves out the two keys setbox refuses, which keeps the
    // result in the form setbox takes.
    for (size_t i = ListedKeys.size(); i-- > 0;) {
        // Rooted, as the next Cons or KeyWord may allocate while the value is held only here.
        LocalRoot value = Property(ListedKeys[i], turtle);
        list = Cons(0, value, list);
        LocalRoot key = KeyWord(ListedKeys[i]);
        list = Cons(0, key, list);
    }
    return list;
}

TValue getbox(TTurtleArguments& a)
{
    if (!CheckTurtleInputCount(a.Count, 0, 1))
        return Nil;
    // Popped before the told turtles are checked, so the input is off the stack on each return
    // below.
    LocalRoot key = a.Count == 1 ? PopValue() : Nil;
    TValue turtle;
    if (!RequireToldTurtles(turtle))
        return Nil;
    // Only the first told turtle is asked, however many are told.
    LocalRoot first = turtle;
    if (Turtle(first).BoxKind == 0)
        return EmptyList;
    // No input and the empty list both ask for the whole property list.
    if (key == Nil || IsEmptyList(key))
        return AllProperties(first);
    if (CheckNonEmptyWord(key))
        return Nil;
    const std::optional<TBoxKey> k = KeyOf(key);
    // For an unknown word, KeyOf has already set the error.
    return k ? Property(*k, first) : Nil;
}

}  // namespace

void InstallBoxPrimitives()
{
    using enum TTurtleInputs;
    // The three handlers get their input differently: setboxmode finds it in Truth, setbox in
    // Values, and getbox pops its own because it is optional.
    SetTurtleHandler(CodeOf(TPrimitiveCode::SetBoxMode), Truth, setboxmode);
    SetTurtleHandler(CodeOf(TPrimitiveCode::SetBox), List, setbox);
    SetTurtleHandler(CodeOf(TPrimitiveCode::GetBox), Own, getbox);
}

}  // namespace kestrando

/*
 * Stores the font settings that turtles use for their text, measures text in that font, and reads
 * or sets the row count of the text window. setttext checks the whole settings list before it
 * touches a turtle, then writes to the told turtles or, with none told, to TurtleTemplate.
 * textsize builds its request for the graph window from the same fields of a turtle record. The
 * row count goes through TextWindowHooks, whose pointers may be unset.
 */
#include "graphics/text_settings.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "graphics/colour_lists.h"
#include "graphics/graph_window.h"
#include "graphics/rect_input.h"
#include "graphics/turtle_dispatch.h"
#include "graphics/turtle_list.h"
#include "graphics/value_text.h"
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
#include "interpreter/vocabulary/truth_words.h"
#include "interpreter/workspace/logo_options.h"
#include "windows/fonts.h"

namespace kestrando {

TTextWindowHooks TextWindowHooks;

namespace {

constexpr uint16_t BadFace = 2818;
constexpr uint16_t TooManySettings = 2;
constexpr size_t FaceTextLimit = 255;
constexpr size_t LabelFaceLimit = 32;
constexpr uint16_t MeasuredTextLimit = 254;

struct TLabelSettings {
    int16_t Size = 0;
    int16_t Weight = 0;
    int16_t Italic = 0;
    uint8_t Flags = 0;
};

// Fills settings from a list of up to five integers: size, weight, italic and two flag bits. A
// shorter list leaves the missing tail at 0. Returns false when a check fails, and settings is
// then unchanged.
bool ReadLabelSettings(TValue list, TLabelSettings& settings)
{
    if (CheckList(list))
        return false;
    // The length is checked before the loop because i indexes two arrays of five; a sixth item
    // would go past their end.
    if (ListLength(list) > 5) {
        ErrorCode = TooManySettings;
        ErrorDatum = list;
        return false;
    }
    int32_t values[5] = {0, 0, 0, 0, 0};
    const int32_t highs[5] = {32767, 32767, 1, 1, 1};
    unsigned i = 0;
    for (TValue cell = list; cell != Nil && !IsEmptyList(cell); cell = Cell(cell).Rest, ++i) {
        values[i] = ValueToIntegerInRange(Cell(cell).First, 0, highs[i]);
        if (ErrorCode != 0)
            return false;
    }
    // The fourth number is bit 0 of Flags and the fifth is bit 1, so [12 700 0 1 1] gives size 12,
    // weight 700, no italic and Flags 3. The limits in highs keep the narrowing casts lossless.
    settings = {int16_t(values[0]), int16_t(values[1]), int16_t(values[2]), uint8_t(values[4] * 2 + values[3])};
    return true;
}

// A null face changes size, weight, italic and flags but keeps the turtle's face and character
// set.
void SetLabel(TValue turtle, const TLabelSettings& settings, const std::string* face, uint8_t charSet)
{
    TTurtle& t = Turtle(turtle);
    t.LabelSize = settings.Size;
    t.LabelWeight = settings.Weight;
    t.LabelItalic = settings.Italic;
    t.LabelFlags = settings.Flags;
    if (!face)
        return;
    // At most 32 bytes are stored and no terminator is written; LabelRequest relies on Length to
    // read the face back.
    const size_t n = std::min(face->size(), LabelFaceLimit);
    t.LabelFace.Length = uint8_t(n);
    std::memcpy(t.LabelFace.Chars, face->data(), n);
    t.LabelCharset = charSet;
}

TValue setttext(TTurtleArguments& a)
{
    const TValue faceValue = a.Values[0];
    if (ContainsArrayOrImage(faceValue)) {
        ErrorCode = BadFace;
        ErrorDatum = faceValue;
        return Nil;
    }
    TLabelSettings settings;
    if (!ReadLabelSettings(a.Values[1], settings))
        return Nil;
    std::string face = IsList(faceValue) ? FormatValueText(faceValue, uint16_t(FaceTextLimit)) : getstring(faceValue);
    uint8_t charSet = TrueTypeCharSet;
    // A face that cannot be resolved leaves the turtles' faces as they were.
    const bool resolved = face.empty() || ResolveFontFace(face, charSet);
    const std::string* newFace = resolved ? &face : nullptr;
    const TValue told = ToldTurtles();
    if (told == Nil) {
        SetLabel(TurtleTemplate, settings, newFace, charSet);
        return Nil;
    }
    for (TValue t = told; t != Nil; t = Turtle(t).NextTold)
        SetLabel(t, settings, newFace, charSet);
    return Nil;
}

TTextRequest LabelRequest(TValue turtle)
{
    const TTurtle& t = Turtle(turtle);
    TTextRequest request;
    request.Face.assign(t.LabelFace.Chars, t.LabelFace.Length);
    request.Size = t.LabelSize;
    request.Weight = t.LabelWeight;
    request.Italic = t.LabelItalic != 0;
    request.CharSet = t.LabelCharset;
    return request;
}

TValue textsize(TTurtleArguments& a)
{
    TValue t;
    // RequireToldTurtles supplies the turtle whose font is used; other told turtles play no part
    // in the result.
    if (!RequireToldTurtles(t))
        return EmptyList;
    const std::string text = FormatValueText(a.Values[0], MeasuredTextLimit);
    TGraphWindow* window = CurrentGraphWindow();
    const TTextMeasure m = window ? window->MeasureText(LabelRequest(t), text) : TTextMeasure{};
    return IntegerList({m.Width, m.Height, m.Ascent, m.ExternalLeading});
}

TValue setts(TTurtleArguments&)
{
    // Installed as Own, so the number is popped here. A number out of range leaves the rows alone;
    // without a hook it is still checked and consumed.
    const int32_t rows = PopIntegerInRange(1, 255);
    if (ErrorCode == 0 && TextWindowHooks.SetRows)
        TextWindowHooks.SetRows(rows);
    return Nil;
}

TValue getts(TTurtleArguments&) { return LongintToAtom(TextWindowHooks.Rows ? TextWindowHooks.Rows() : 0); }

TValue printgraphics(TTurtleArguments& a)
{
    if (!CheckTurtleInputCount(a.Count, 1, 2))
        return Nil;
    // The rectangle was pushed last, so it comes off the stack first.
    LocalRoot rectangle = a.Count == 2 ? PopValue() : Nil;
    LocalRoot flag = PopValue();
    TPictureRect rect;
    if (a.Count == 2 && !ParseRectInput(rectangle, rect))
        return Nil;
    bool truth = false;
    if (!IsEmptyList(flag))
        ReadTruthWord(flag, truth);
    return Nil;
}

}  // namespace

void InstallTextSettingPrimitives()
{
    using enum TTurtleInputs;
    SetTurtleHandler(CodeOf(TPrimitiveCode::SetTurtleText), TwoValues, setttext);
    SetTurtleHandler(CodeOf(TPrimitiveCode::TextSize), Value, textsize);
    SetTurtleHandler(CodeOf(TPrimitiveCode::SetTextSize), Own, setts);
    SetTurtleHandler(CodeOf(TPrimitiveCode::GetTextSize), None, getts);
    SetTurtleHandler(CodeOf(TPrimitiveCode::PrintGraphics), Own, printgraphics);
}

}  // namespace kestrando

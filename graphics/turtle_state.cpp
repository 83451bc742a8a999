/*
 * Handles the primitives that read or set the told turtles' pen, overall state, dot colour and
 * shape tint. The setters check their whole input first and then walk the told turtles through
 * NextTold, so a bad input changes no turtle. The readers report on the one turtle that
 * RequireToldTurtles yields, and return Nil or the empty list when it fails.
 */
#include "graphics/turtle_state.h"

#include "graphics/colour_lists.h"
#include "graphics/graph_window.h"
#include "graphics/pen_settings.h"
#include "graphics/sprite_compositor.h"
#include "graphics/turtle_dispatch.h"
#include "graphics/turtle_list.h"
#include "graphics/turtle_pens.h"
#include "graphics/turtle_shape.h"
#include "interpreter/base/error_state.h"
#include "interpreter/heap/objects.h"
#include "interpreter/heap/roots.h"
#include "interpreter/values/list_building.h"
#include "interpreter/values/number_atoms.h"
#include "interpreter/values/number_buffer.h"
#include "interpreter/values/real6.h"
#include "interpreter/values/typed_inputs.h"
#include "interpreter/values/value_predicates.h"
#include "interpreter/vocabulary/primitive_codes.h"
#include "interpreter/vocabulary/primitive_names.h"

namespace kestrando {

namespace {

constexpr uint16_t NotAPenWord = 2818;
// In ModeFlags, bit 0 is wrap mode, bit 1 says that a tint is set and bits 2 to 5 hold its colour
// number, so a tint of colour 0 differs from no tint.
constexpr uint8_t TintedBit = 2;

// The short synonym, of the second language when its names are loaded.
uint8_t ShortNameSelector()
{
    return uint8_t(SelectSynonym | (NameLanguage == SecondLanguage ? SelectSecondLanguage : 0));
}

TValue Item(TValue list, unsigned n)
{
    // Counts from 0 and does not look for the end, so the list must have more than n items;
    // setpenstate runs CheckFourItems first.
    TValue cell = list;
    for (unsigned i = 0; i < n; ++i)
        cell = Cell(cell).Rest;
    return Cell(cell).First;
}

TValue PenColourValue(const TTurtle& t)
{
    // 255 marks a colour kept as RGB in PenRgb; setpenstate stores palette numbers from 0 to 15.
    if (t.PenColour != 255)
        return LongintToAtom(t.PenColour);
    return ColourToList(Rgb(t.PenRgb[0], t.PenRgb[1], t.PenRgb[2]));
}

TValue setpenstate(TTurtleArguments& a)
{
    const LocalRoot list = a.Values[0];
    if (CheckFourItems(list))
        return Nil;
    uint8_t state = 0;
    const TValue word = Item(list, 0);
    if (IsList(word) || IsArray(word) || !PenStateOfWord(word, state)) {
        ErrorCode = NotAPenWord;
        ErrorDatum = list;
        return Nil;
    }
    // Stays 255 when the colour is an RGB list; rgb stays zero when it is a number.
    uint8_t number = 255;
    uint8_t rgb[3] = {0, 0, 0};
    const TValue colour = Item(list, 1);
    if (IsList(colour)) {
        if (ParseRgbList(colour, rgb))
            return Nil;
    } else {
        number = uint8_t(ValueToIntegerInRange(colour, 0, 15));
        if (ErrorCode != 0)
            return Nil;
    }
    // A range error makes its datum, so the list is read again after each item.
    const int32_t width = ValueToIntegerInRange(Item(list, 2), 0, 65535);
    if (ErrorCode != 0)
        return Nil;
    const int32_t pattern = ValueToIntegerInRange(Item(list, 3), 0, 4);
    if (ErrorCode != 0)
        return Nil;
    for (TValue t = ToldTurtles(); t != Nil; t = Turtle(t).NextTold) {
        TTurtle& turtle = Turtle(t);
        turtle.PenState = state;
        turtle.PenColour = number;
        // The 16 bits are kept as they are: 40000 is stored as -25536, and penstate casts back to
        // uint16_t to report 40000. Width 0 becomes 1.
        turtle.PenWidth = int16_t(uint16_t(width == 0 ? 1 : width));
        // The high nibble survives: 0x52 with pattern 3 becomes 0x53.
        turtle.Patterns = uint8_t((turtle.Patterns & 0xF0) | pattern);
        for (int i = 0; i < 3; ++i)
            turtle.PenRgb[i] = rgb[i];
    }
    return Nil;
}

TValue penstate(TTurtleArguments&)
{
    TValue found;
    if (!RequireToldTurtles(found))
        return Nil;
    LocalRoot t = found;
    // Each part is rooted, since making the next one allocates and could collect it.
    LocalRoot word = PenWord(Turtle(t).PenState, ShortNameSelector());
    LocalRoot colour = PenColourValue(Turtle(t));
    LocalRoot width = LongintToAtom(uint16_t(Turtle(t).PenWidth));
    LocalRoot pattern = LongintToAtom(Turtle(t).Patterns & 0x0F);
    return ListOfRoots({&word, &colour, &width, &pattern});
}

TValue turtlestate(TTurtleArguments&)
{
    TValue found;
    if (!RequireToldTurtles(found))
        return Nil;
    LocalRoot t = found;
    LocalRoot x = NumberToAtom(RealNumber(FromReal6(Turtle(t).PosX)));
    LocalRoot y = NumberToAtom(RealNumber(FromReal6(Turtle(t).PosY)));
    LocalRoot h = NumberToAtom(RealNumber(FromReal6(Turtle(t).Heading)));
    LocalRoot pen = PenWord(Turtle(t).PenState, ShortNameSelector());
    const TValue shown = SymbolOfCode(CodeOf(Turtle(t).Shown ? TPrimitiveCode::ShowTurtle : TPrimitiveCode::HideTurtle),
                                      ShortNameSelector());
    LocalRoot visibility = shown == Nil ? EmptyList : shown;
    const TValue shape = Turtle(t).Shape;
    // A turtle without phases or with a nonzero BoxKind reports the shared empty image.
    LocalRoot image = shape == Nil || PhaseCount(shape) == 0 || Turtle(t).BoxKind != 0 ? EmptyImage : shape;
    return ListOfRoots({&x, &y, &h, &pen, &visibility, &image});
}

TValue dotcolour(TTurtleArguments&)
{
    TValue t;
    if (!RequireToldTurtles(t))
        return Nil;
    TGraphWindow* window = CurrentGraphWindow();
    const TPicturePoint point = TurtlePoint(t);
    const TColourValue pixel = window ? window->GetPicturePixel(point.X, point.Y) : InvalidColour;
    // Black is reported when there is no window or the pixel is invalid.
    return ColourNumberOrList(pixel == InvalidColour ? Rgb(0, 0, 0) : pixel);
}

TValue setshapecolour(TTurtleArguments& a)
{
    uint8_t bits = 0;
    if (!IsEmptyList(a.Values[0])) {
        const int32_t number = ValueToIntegerInRange(a.Values[0], 0, 15);
        if (ErrorCode != 0)
            return Nil;
        // Colour 4 gives 2 | 16 = 18; an empty list leaves bits at 0, which removes the tint.
        bits = uint8_t(TintedBit | (number << 2));
    }
    BeginSceneUpdate();
    for (LocalRoot t = ToldTurtles(); t != Nil; t = Turtle(t).NextTold) {
        // Keeps the wrap bit and replaces the rest; a turtle whose flags stay the same is not
        // redrawn.
        const uint8_t flags = uint8_t((Turtle(t).ModeFlags & 1) | bits);
        if (flags == Turtle(t).ModeFlags)
            continue;
        // The order matters: erase while the old look still holds, then change the flags, update
        // the tint cache and place the sprite with it.
        EraseSprite(t);
        Turtle(t).ModeFlags = flags;
        UpdateTintCache(t);
        PlaceSprite(t);
    }
    FlushSceneUpdate();
    return Nil;
}

TValue shapecolour(TTurtleArguments&)
{
    TValue t;
    if (!RequireToldTurtles(t))
        return EmptyList;
    const uint8_t flags = Turtle(t).ModeFlags;
    // Undoes the packing of setshapecolour: 18 gives back 18 >> 2 = 4.
    return (flags & TintedBit) ? LongintToAtom((flags >> 2) & 15) : EmptyList;
}

}  // namespace

void InstallTurtleStatePrimitives()
{
    using enum TTurtleInputs;
    SetTurtleHandler(CodeOf(TPrimitiveCode::SetPenState), Value, setpenstate);
    SetTurtleHandler(CodeOf(TPrimitiveCode::PenState), None, penstate);
    SetTurtleHandler(CodeOf(TPrimitiveCode::TurtleState), None, turtlestate);
    SetTurtleHandler(CodeOf(TPrimitiveCode::DotColour), None, dotcolour);
    SetTurtleHandler(CodeOf(TPrimitiveCode::SetShapeColour), Value, setshapecolour);
    SetTurtleHandler(CodeOf(TPrimitiveCode::ShapeColour), None, shapecolour);
}

}  // namespace kestrando

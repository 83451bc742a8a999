/*
 * Sets and reports the pen and fill settings stored in the turtles. Setters check their input
 * first and then write it to the whole chain of told turtles, so a bad input changes none of them
 * and an empty chain is no error. Queries read one turtle, the one RequireToldTurtles hands back,
 * and stop when there is none. Both patterns share the byte Patterns, which SetNibble and
 * PatternQuery split by mask and shift.
 */
#include "graphics/pen_settings.h"

#include "graphics/colour_lists.h"
#include "graphics/turtle_dispatch.h"
#include "graphics/turtle_list.h"
#include "interpreter/base/error_state.h"
#include "interpreter/heap/objects.h"
#include "interpreter/heap/roots.h"
#include "interpreter/heap/value_stack.h"
#include "interpreter/values/list_building.h"
#include "interpreter/values/number_atoms.h"
#include "interpreter/values/typed_inputs.h"
#include "interpreter/values/value_predicates.h"
#include "interpreter/vocabulary/primitive_codes.h"
#include "interpreter/vocabulary/primitive_names.h"

namespace kestrando {

namespace {

// Error number that setpen raises together with the refused word.
constexpr uint16_t NotAPenWord = 2818;

// Pen states 0-3 in order.
constexpr TPrimitiveCode PenCodes[] = {TPrimitiveCode::PenUp, TPrimitiveCode::PenDown, TPrimitiveCode::PenReverse,
                                       TPrimitiveCode::PenErase};

template <uint8_t TTurtle::*Field, uint8_t Mask, int Shift> TValue SetNibble(TTurtleArguments&)
{
    // The limit of 15 keeps the shifted value inside its own four bits.
    const int32_t value = PopIntegerInRange(0, 15);
    if (ErrorCode != 0)
        return Nil;
    // Clears the masked half and fills it, leaving the other pattern alone: fill pattern 5 on
    // Patterns 0x23 gives 0x03 | 0x50 = 0x53.
    for (TValue t = ToldTurtles(); t != Nil; t = Turtle(t).NextTold)
        Turtle(t).*Field = uint8_t((Turtle(t).*Field & ~Mask) | (value << Shift));
    return Nil;
}

template <int Shift> TValue PatternQuery(TTurtleArguments&)
{
    TValue t;
    if (!RequireToldTurtles(t))
        return Nil;
    // Undoes SetNibble's packing: with Patterns 0x53, shift 0 gives 3 and shift 4 gives 5.
    return LongintToAtom((Turtle(t).Patterns >> Shift) & 0x0F);
}

TValue penwidth(TTurtleArguments&)
{
    TValue t;
    if (!RequireToldTurtles(t))
        return Nil;
    return LongintToAtom(Turtle(t).PenWidth);
}

TValue setpen(TTurtleArguments& a)
{
    const TValue word = a.Values[0];
    if (CheckWordNotArray(word))
        return Nil;
    uint8_t state = 0;
    if (!PenStateOfWord(word, state)) {
        SetError(NotAPenWord, word);
        return Nil;
    }
    for (TValue t = ToldTurtles(); t != Nil; t = Turtle(t).NextTold)
        Turtle(t).PenState = state;
    return Nil;
}

TValue pen(TTurtleArguments&)
{
    TValue t;
    if (!RequireToldTurtles(t))
        return Nil;
    // The word comes back in the language in which names are currently shown.
    return PenWord(Turtle(t).PenState, NameLanguage == SecondLanguage ? SelectSecondLanguage : 0);
}

TValue setfillcolour(TTurtleArguments&)
{
    LocalRoot input = PopValue();
    // 255 marks a colour given as an RGB list. It lies outside the accepted numbers 0 to 15, so
    // fillcolour can tell the two forms apart.
    uint8_t number = 255;
    uint8_t rgb[3] = {0, 0, 0};
    if (IsList(input)) {
        if (ParseRgbList(input, rgb))
            return Nil;
    } else {
        number = uint8_t(ValueToIntegerInRange(input, 0, 15));
        if (ErrorCode != 0)
            return Nil;
    }
    for (TValue t = ToldTurtles(); t != Nil; t = Turtle(t).NextTold) {
        // Both forms are written together: a list stores 255 with its RGB values, a number stores
        // itself with RGB set to zero.
        Turtle(t).FillColour = number;
        for (int i = 0; i < 3; ++i)
            Turtle(t).FillRgb[i] = rgb[i];
    }
    return Nil;
}

TValue fillcolour(TTurtleArguments&)
{
    TValue t;
    if (!RequireToldTurtles(t))
        return Nil;
    const TTurtle& turtle = Turtle(t);
    if (turtle.FillColour != 255)
        return LongintToAtom(turtle.FillColour);
    // Answers in the form in which the colour was set, here as a list.
    return ColourToList(Rgb(turtle.FillRgb[0], turtle.FillRgb[1], turtle.FillRgb[2]));
}

TValue setfillmode(TTurtleArguments& a)
{
    // Registered as Integer rather than Own, so the number arrives in a.Integer and is not popped.
    for (TValue t = ToldTurtles(); t != Nil; t = Turtle(t).NextTold)
        Turtle(t).FillMode = uint8_t(a.Integer);
    return Nil;
}

}  // namespace

bool PenStateOfWord(TValue word, uint8_t& state)
{
    // The position in PenCodes is the state itself, so the order of that table must not change.
    // state is written just on a match.
    for (uint8_t s = 0; s < 4; ++s)
        if (IsKeyword(word, CodeOf(PenCodes[s]))) {
            state = s;
            return true;
        }
    return false;
}

TValue PenWord(uint8_t state, uint8_t selector)
{
    // The mask keeps the index inside the four entries; a state of 5 would read entry 1, pendown.
    const TValue symbol = SymbolOfCode(CodeOf(PenCodes[state & 3]), selector);
    return symbol == Nil ? EmptyList : symbol;
}

void InstallPenSettingPrimitives()
{
    using enum TTurtleInputs;
    // Pen patterns use the low half of Patterns with shift 0 and fill patterns the high half with
    // shift 4; setter and query must agree on the shift.
    SetTurtleHandler(CodeOf(TPrimitiveCode::SetPattern), Own, SetNibble<&TTurtle::Patterns, 0x0F, 0>);
    SetTurtleHandler(CodeOf(TPrimitiveCode::Pattern), None, PatternQuery<0>);
    SetTurtleHandler(CodeOf(TPrimitiveCode::PenWidth), None, penwidth);
    SetTurtleHandler(CodeOf(TPrimitiveCode::SetPen), Value, setpen);
    SetTurtleHandler(CodeOf(TPrimitiveCode::Pen), None, pen);
    SetTurtleHandler(CodeOf(TPrimitiveCode::SetFillColour), Own, setfillcolour);
    SetTurtleHandler(CodeOf(TPrimitiveCode::FillColour), None, fillcolour);
    SetTurtleHandler(CodeOf(TPrimitiveCode::SetFillPattern), Own, SetNibble<&TTurtle::Patterns, 0xF0, 4>);
    SetTurtleHandler(CodeOf(TPrimitiveCode::FillPattern), None, PatternQuery<4>);
    SetTurtleHandler(CodeOf(TPrimitiveCode::SetFillMode), Integer, setfillmode, 0, 1);
}

}  // namespace kestrando

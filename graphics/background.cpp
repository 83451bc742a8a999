/*
 * Keeps the picture's background colour, passes it to the graphics window and resets the turtle
 * world. setbackground and SetBackgroundColour both end in ApplyBackground, which stores the
 * colour before it looks for a window, so the colour holds without one too. The main window takes
 * part through two hooks that may be unset. Handlers report failure through ErrorCode and answer
 * Nil either way.
 */
#include "graphics/background.h"

#include <cmath>

#include "graphics/colour_lists.h"
#include "graphics/graph_window.h"
#include "graphics/page_size.h"
#include "graphics/sprite_compositor.h"
#include "graphics/turtle_dispatch.h"
#include "graphics/turtle_graphics.h"
#include "graphics/turtle_list.h"
#include "graphics/world_extents.h"
#include "interpreter/base/error_codes.h"
#include "interpreter/base/error_state.h"
#include "interpreter/heap/objects.h"
#include "interpreter/heap/roots.h"
#include "interpreter/heap/value_stack.h"
#include "interpreter/values/number_atoms.h"
#include "interpreter/values/typed_inputs.h"
#include "interpreter/values/value_predicates.h"
#include "interpreter/vocabulary/primitive_codes.h"
#include "interpreter/workspace/logo_options.h"

namespace kestrando {

void (*MainBackgroundHook)(std::optional<TColourValue> rgb) = nullptr;
void (*MainWindowResetHook)() = nullptr;

namespace {

constexpr TColourValue White = PaletteIndexColour(15);

void ApplyBackground(TColourValue colour, bool clear)
{
    BackgroundColour = colour;
    if (TGraphWindow* window = CurrentGraphWindow()) {
        window->SetBackground(colour, clear);
        if (clear)
            PlaceAllSprites();
    }
}

// setbackground: a colour and the mode 0 (keep the picture), 1 (clear it)
// or 2 (the main window's background).
TValue setbackground(TTurtleArguments& a)
{
    if (!CheckTurtleInputCount(a.Count, 1, 2))
        return Nil;
    int32_t mode = 1;
    if (a.Count == 2) {
        // The last input lies on top of the stack, so the mode is popped before the colour.
        LocalRoot modeValue = PopValue();
        mode = ValueToIntegerInRange(modeValue, 0, 1);
        TNumberBuffer number;
        // The range check admits 0 and 1 only, so mode 2 arrives here as an out-of-range error,
        // which is then cleared. The fraction is cut off: 2.7 counts as 2.
        if (ErrorCode == NumberOutOfRange && WordToNumber(modeValue, number) && std::trunc(number.AsReal()) == 2) {
            SetError(0, Nil);
            mode = 2;
        }
        if (ErrorCode != 0) {
            // The colour is still on the stack and must come off before returning.
            PopValue();
            return Nil;
        }
    }
    LocalRoot colourValue = PopValue();
    if (mode == 2 && IsEmptyList(colourValue)) {
        if (MainBackgroundHook)
            MainBackgroundHook(std::nullopt);
        return Nil;
    }
    TColourValue colour = 0;
    if (IsList(colourValue)) {
        uint8_t rgb[3] = {0, 0, 0};
        // ParseRgbList answers true when the list is not a colour.
        if (ParseRgbList(colourValue, rgb))
            return Nil;
        colour = Rgb(rgb[0], rgb[1], rgb[2]);
    } else {
        const int32_t number = ValueToIntegerInRange(colourValue, 0, 15);
        if (ErrorCode != 0)
            return Nil;
        colour = PaletteIndexColour(uint16_t(number));
    }
    if (mode == 2) {
        // Mode 2 ends here, leaving BackgroundColour and the picture as they are.
        if (MainBackgroundHook)
            MainBackgroundHook(ColourToRgb(colour));
        return Nil;
    }
    ApplyBackground(colour, mode == 1);
    return Nil;
}

TValue background(TTurtleArguments&) { return ColourNumberOrList(BackgroundColour); }

TValue draw(TTurtleArguments&)
{
    if (TellMask > 1) {
        SetError(InsideAsk, Nil);
        return Nil;
    }
    ResetWorld();
    if (TurtleList != Nil)
        SetTurtleShown(TurtleList, true);
    if (BackgroundColour != White)
        SetBackgroundColour(White);
    return Nil;
}

}  // namespace

void SetBackgroundColour(TColourValue colour) { ApplyBackground(colour, true); }

TColourValue GetBackgroundColour() { return BackgroundColour; }

void ResetWorld()
{
    // The hook may change the window's size, so it runs before UpdateWorldIfResized. The turtles
    // are removed before the first one is made anew, or that one would go as well.
    if (MainWindowResetHook)
        MainWindowResetHook();
    UpdateWorldIfResized();
    RemoveAllTurtles();
    CreateFirstTurtle();
    ChangePictureSize(DefaultPictureSize());
    WorldChanged = true;
    if (BackgroundColour != White)
        SetBackgroundColour(White);
    clearscreen();
    ImageMode = 0;
    ShowTurtleOption = 0;
    PolygonOption = 0;
    if (TGraphWindow* window = CurrentGraphWindow()) {
        window->SetMouseCursorShape(0);
        window->ClearPressRecorded();
    }
}

void InstallBackgroundPrimitives()
{
    using enum TTurtleInputs;
    // setbackground is registered with Own because it checks the count and pops its inputs itself;
    // the other two take none.
    SetTurtleHandler(CodeOf(TPrimitiveCode::SetBackground), Own, setbackground);
    SetTurtleHandler(CodeOf(TPrimitiveCode::Background), None, background);
    SetTurtleHandler(CodeOf(TPrimitiveCode::Draw), None, draw);
}

}  // namespace kestrando

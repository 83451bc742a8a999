/*
 * Switches the told turtles between leaving and wrapping, with an optional rectangle for them.
 * Both handlers read the input before they open a scene update, so a bad input changes no turtle.
 * Inside the update each affected turtle is erased, changed and placed again, and FlushSceneUpdate
 * ends the batch.
 */
#include "graphics/window_modes.h"

#include <optional>

#include "graphics/rect_input.h"
#include "graphics/sprite_compositor.h"
#include "graphics/turtle_dispatch.h"
#include "graphics/turtle_list.h"
#include "graphics/world_extents.h"
#include "interpreter/base/error_state.h"
#include "interpreter/heap/objects.h"
#include "interpreter/heap/roots.h"
#include "interpreter/heap/value_stack.h"
#include "interpreter/values/typed_inputs.h"
#include "interpreter/values/value_predicates.h"
#include "interpreter/vocabulary/primitive_codes.h"

namespace kestrando {

namespace {

// The optional rectangle input: nothing given, the empty list (no
// rectangle), or a rectangle. False on error.
struct TRectangleInput {
    bool Given = false;
    std::optional<TPictureRect> Rect;
};

bool ReadRectangleInput(uint8_t count, TRectangleInput& input)
{
    if (!CheckTurtleInputCount(count, 0, 1))
        return false;
    if (count == 0)
        return true;
    LocalRoot value = PopValue();
    // Set before the empty list is tested: Given with no Rect removes the rectangle, while no
    // input leaves it alone.
    input.Given = true;
    if (IsEmptyList(value))
        return true;
    TPictureRect rect;
    if (!ParseRectInput(value, rect))
        return false;
    input.Rect = rect;
    return true;
}

void SetWindowRect(TValue turtle, const std::optional<TPictureRect>& rect)
{
    TTurtle& t = Turtle(turtle);
    t.WindowMode = rect ? 1 : 0;
    // A region made for the former rectangle no longer fits.
    t.ClipRegion = 0;
    if (!rect)
        return;
    // Picture pixels become offsets from the origin, y up: with the origin at 99, 99, Left 109 is
    // stored as 10 and Top 79 as 20.
    t.WindowRect[0] = int16_t(rect->Left - PageOrigin.X);
    t.WindowRect[1] = int16_t(PageOrigin.Y - rect->Top);
    t.WindowRect[2] = int16_t(rect->Right - PageOrigin.X);
    t.WindowRect[3] = int16_t(PageOrigin.Y - rect->Bottom);
}

TValue window(TTurtleArguments& a)
{
    TRectangleInput input;
    if (!ReadRectangleInput(a.Count, input))
        return Nil;
    BeginSceneUpdate();
    for (LocalRoot t = ToldTurtles(); t != Nil; t = Turtle(t).NextTold) {
        Turtle(t).ModeFlags = uint8_t(Turtle(t).ModeFlags & ~1);
        if (!input.Given)
            continue;
        EraseSprite(t);
        SetWindowRect(t, input.Rect);
        PlaceSprite(t);
    }
    FlushSceneUpdate();
    return Nil;
}

TValue wrap(TTurtleArguments& a)
{
    TRectangleInput input;
    if (!ReadRectangleInput(a.Count, input))
        return Nil;
    BeginSceneUpdate();
    for (LocalRoot t = ToldTurtles(); t != Nil; t = Turtle(t).NextTold) {
        // Already wrapping and given no rectangle, the turtle needs no redraw.
        if ((Turtle(t).ModeFlags & 1) != 0 && !input.Given)
            continue;
        EraseSprite(t);
        Turtle(t).ModeFlags = uint8_t(Turtle(t).ModeFlags | 1);
        if (input.Given)
            SetWindowRect(t, input.Rect);
        // Folding needs both the wrap bit and the new rectangle, so it follows them.
        WrapIntoWorld(t);
        PlaceSprite(t);
    }
    FlushSceneUpdate();
    return Nil;
}

}  // namespace

void InstallWindowModePrimitives()
{
    SetTurtleHandler(CodeOf(TPrimitiveCode::Window), TTurtleInputs::Own, window);
    SetTurtleHandler(CodeOf(TPrimitiveCode::Wrap), TTurtleInputs::Own, wrap);
}

}  // namespace kestrando

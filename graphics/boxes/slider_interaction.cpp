/*
 * Finds the slider part under the mouse and turns knob drags and held presses on the track into
 * new values of the slider's variable. BoxHitTest has to come first, as it records the pressed
 * part and the pointer's offset in the knob for SliderStep and SliderDrag. Both store through
 * SetBoxVariable, which also draws the box again. BoxForEdit decides whether a box may be edited,
 * and the window reaches these functions through BoxMouseHooks.
 */
#include "graphics/boxes/slider_interaction.h"

#include <algorithm>
#include <optional>

#include "graphics/box_mouse.h"
#include "graphics/boxes/box_font.h"
#include "graphics/boxes/box_layout.h"
#include "graphics/boxes/box_turtles.h"
#include "graphics/mouse_events.h"
#include "graphics/sprite_compositor.h"
#include "graphics/turtle_list.h"
#include "interpreter/heap/objects.h"
#include "interpreter/heap/roots.h"
#include "interpreter/values/change_bits.h"
#include "interpreter/values/number_atoms.h"
#include "interpreter/values/value_predicates.h"
#include "interpreter/workspace/logo_options.h"
#include "interpreter/workspace/workspace.h"

namespace kestrando {

namespace {

// The press under way: the part hit at the press, the pointer less the
// knob's corner, and the steps made.
uint8_t PressPart = 0;
int DragOffsetX = 0;
int DragOffsetY = 0;
// While this is not 0, BoxHitTest leaves PressPart alone. It stops counting at 10, where
// SliderStep goes over to larger steps.
uint8_t RepeatCount = 0;

// A square box counts as horizontal.
bool Horizontal(const TTurtle& t) { return t.BoxSize[0] >= t.BoxSize[1]; }

// The knob's edge in pixels: the character height when horizontal; when vertical, a character
// width of 8 gives 15.
int KnobSize(const TTurtle& t)
{
    const TBoxFontMetrics& f = BoxFont();
    return Horizontal(t) ? f.CharHeight : 2 * f.CharWidth - 1;
}

// Both ends belong to the range, so neighbouring parts share an edge and the order of the tests
// decides.
bool Within(int v, int low, int high) { return v >= low && v <= high; }

// The part of a slider under the point, 0 for none.
uint8_t SliderPart(const TTurtle& t, int x, int y)
{
    const int left = t.SpriteRect[0], top = t.SpriteRect[1], right = t.SpriteRect[2], bottom = t.SpriteRect[3];
    const int size = KnobSize(t);
    const int kx = left + t.KnobOffsets[0], ky = top + t.KnobOffsets[1];
    // The knob is tested before the track and so wins their shared edges. The offset kept here
    // stops the knob from jumping to the pointer when a drag begins.
    if (Within(x, kx, kx + size) && Within(y, ky, ky + size)) {
        DragOffsetX = x - kx;
        DragOffsetY = y - ky;
        return KnobPart;
    }
    if (Horizontal(t)) {
        // The knob lies 2 pixels below the title: a knob offset of 18 means a title 16 high, and
        // an offset of 2 means none.
        const int title = t.KnobOffsets[1] - 2;
        if (title > 0 && Within(y, top, top + title))
            return TitlePart;
        if (!Within(y, ky, ky + size))
            return 0;
        if (Within(x, left + 2, kx))
            return TrackBeforePart;
        return Within(x, kx + size, right - 2) ? TrackAfterPart : 0;
    }
    // A vertical slider reacts just in the knob's column, and it reports no title part.
    if (!Within(x, kx, kx + size))
        return 0;
    if (Within(y, top + 2, ky))
        return TrackBeforePart;
    return Within(y, ky + size, bottom - 2) ? TrackAfterPart : 0;
}

bool IsSlider(const TTurtle& t) { return (t.BoxKind & BoxKindMask) == SliderBoxKind; }

// The marked symbol of the turtle's name when it has a value, or nil.
TValue BoxSymbol(TValue turtle)
{
    const TValue symbol = FindWord(TurtleName(turtle));
    if (symbol == Nil || (Symbol(symbol).Flags & SymbolInBox) == 0 || Symbol(symbol).Value == Nil)
        return Nil;
    return symbol;
}

std::optional<int32_t> IntegerValue(TValue value)
{
    TNumberBuffer number;
    if (!IsWord(value) || !WordToNumber(value, number))
        return std::nullopt;
    // Clamping first keeps the conversion within int32_t; the fraction is then cut off, so 7.9
    // becomes 7.
    const long double x = std::clamp<long double>(number.AsReal(), INT32_MIN, INT32_MAX);
    return int32_t(x);
}

}  // namespace

TValue BoxHitTest(int x, int y, uint8_t& part)
{
    if (part == 0)
        RepeatCount = 0;
    DragOffsetX = DragOffsetY = 0;
    TValue answer = Nil;
    uint8_t found = 0;
    // The walk goes on to the end of the list, so of overlapping turtles the later one wins.
    for (TValue t = TurtleList; t != Nil; t = Turtle(t).Next) {
        const TTurtle& turtle = Turtle(t);
        if (!turtle.Shown || !Within(x, turtle.SpriteRect[0], turtle.SpriteRect[2]) ||
            !Within(y, turtle.SpriteRect[1], turtle.SpriteRect[3]))
            continue;
        // Another turtle, or a slider with an empty range, covers the sliders found before it.
        if (!IsSlider(turtle) || turtle.SliderMin == turtle.SliderMax) {
            answer = Nil;
            found = 0;
        } else if (const uint8_t p = SliderPart(turtle, x, y); p != 0) {
            answer = t;
            found = p;
        }
    }
    // The part is fixed at the press; hit tests made during later steps must not replace it.
    if (RepeatCount == 0)
        PressPart = found != 0 ? found : part;
    // On a miss the caller's part stays as it was.
    if (answer != Nil)
        part = found;
    return answer;
}

uint8_t SliderDrag(TValue turtleValue, int x, int y)
{
    LocalRoot turtle = turtleValue;
    if (turtle == Nil || !IsSlider(Turtle(turtle)))
        return 0;
    const TValue symbol = BoxSymbol(turtle);
    if (symbol == Nil)
        return 0;
    const std::optional<int32_t> present = IntegerValue(Symbol(symbol).Value);
    const TTurtle& t = Turtle(turtle);
    const int32_t min = t.SliderMin, max = t.SliderMax;
    if (min == max)
        return 0;
    const bool horizontal = Horizontal(t);
    // The knob's corner travels from 2 pixels inside one edge to 2 pixels plus the knob's size
    // before the other. With edges 100 and 200 and a knob of 16 that is 102 to 182.
    const int start = (horizontal ? t.SpriteRect[0] : t.SpriteRect[1]) + 2;
    const int end = (horizontal ? t.SpriteRect[2] : t.SpriteRect[3]) - (KnobSize(t) + 2);
    // A box too small for any travel would give clamp reversed bounds or make the division below
    // fail.
    if (end <= start)
        return 0;
    const int position = std::clamp(horizontal ? x - DragOffsetX : y - DragOffsetY, start, end);
    // With the pointer outside the box the drag goes on, but the value stays.
    if (!t.Shown || !Within(x, t.SpriteRect[0], t.SpriteRect[2]) || !Within(y, t.SpriteRect[1], t.SpriteRect[3]))
        return 1;
    // Each value gets an equal share of the travel. For 0 to 9 over 102 to 182, position 142 gives
    // 40 * 10 / 80 = 5; position 182 gives 10, which min brings back to 9.
    const int32_t value = std::min(max, min + (position - start) * (max - min + 1) / (end - start));
    // A value that is not a number equals no position, so it is replaced.
    if (present == value)
        return 1;
    LocalRoot atom = LongintToAtom(value);
    SetBoxVariable(TurtleName(turtle), atom);
    return 2;
}

void SliderStep(TValue turtleValue, int x, int y)
{
    LocalRoot turtle = turtleValue;
    uint8_t part = PressPart;
    // Once the pointer is off the pressed part, as when the knob has arrived under it, stepping
    // pauses. A count of 1 keeps PressPart and makes the next steps small again.
    if (BoxHitTest(x, y, part) != turtle || part != PressPart) {
        RepeatCount = 1;
        return;
    }
    const TValue symbol = BoxSymbol(turtle);
    const int32_t min = Turtle(turtle).SliderMin, max = Turtle(turtle).SliderMax;
    if (symbol == Nil || min == max)
        return;
    // Without a number the start lies one step from the end in the pressed direction, so the first
    // step reaches max or min.
    const int32_t present =
        IntegerValue(Symbol(symbol).Value).value_or(PressPart == TrackAfterPart ? max - 1 : min + 1);
    // A range of 0 to 100 gives 100 / 20 + 1 = 6, used after up to ten steps of 1.
    int32_t step = (max - min) / 20 + 1;
    if (RepeatCount <= 9) {
        step = 1;
        ++RepeatCount;
    }
    const int32_t value = std::clamp(PressPart == TrackAfterPart ? present + step : present - step, min, max);
    // At the end of the range nothing is stored and no mouse event is recorded.
    if (value == present)
        return;
    LocalRoot atom = LongintToAtom(value);
    SetBoxVariable(TurtleName(turtle), atom);
    RecordMouseEvent(TMouseKind::Box, x, y);
}

void SetBoxVariable(std::string_view name, TValue valueIn)
{
    LocalRoot value = valueIn;
    const TValue symbol = FindWord(name);
    if (symbol != Nil) {
        TSymbol& s = Symbol(symbol);
        // The old value must be looked at before it is overwritten, since a variable that had none
        // is also marked as new.
        s.ChangeBits |= s.Value == Nil ? (ValueChanged | ValueNew) : ValueChanged;
        WorkspaceChanged = 1;
        s.Value = value;
        if (!OptionHooks.RunState || OptionHooks.RunState() == 1)
            RefreshMemoryWindow();
    }
    LocalRoot turtle = FindBoxTurtle(name);
    if (turtle == Nil)
        return;
    // An update opened by the caller is left for the caller to flush.
    const bool open = !SceneBusy;
    if (open)
        BeginSceneUpdate();
    RedrawBox(turtle);
    if (open)
        FlushSceneUpdate();
}

TValue BoxForEdit(TValue turtle)
{
    if (SceneBusy || turtle == Nil)
        return Nil;
    const TTurtle& t = Turtle(turtle);
    if (t.BoxKind == 0 || (t.BoxKind & BoxNotEditable) != 0)
        return Nil;
    const TValue symbol = BoxSymbol(turtle);
    // The symbol needs the box mark and a value, and an array cannot be edited.
    return symbol == Nil || IsArray(Symbol(symbol).Value) ? Nil : symbol;
}

void InstallSliderInteraction()
{
    BoxMouseHooks.BoxHitTest = BoxHitTest;
    BoxMouseHooks.SliderDrag = SliderDrag;
    BoxMouseHooks.SliderStep = SliderStep;
    BoxMouseHooks.BoxForEdit = BoxForEdit;
}

}  // namespace kestrando

/*
 * Carries out turtle commands and queries by walking the told turtles along their NextTold links.
 * Commands that change the position hand MoveTold a function that works out each turtle's target;
 * it erases the sprite, draws the move and places the sprite again. Turning and shape changes
 * follow the same erase, change, place order themselves. Whatever can alter the picture runs
 * between BeginSceneUpdate and FlushSceneUpdate, so an early return between the two would leave
 * the update open. Positions and headings are kept as Real6, and inputs are brought into its range
 * before they are used.
 */
#include "graphics/motion_primitives.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "graphics/colour_lists.h"
#include "graphics/headings.h"
#include "graphics/sprite_compositor.h"
#include "graphics/turtle_list.h"
#include "graphics/turtle_movement.h"
#include "graphics/turtle_shape.h"
#include "interpreter/base/error_state.h"
#include "interpreter/heap/objects.h"
#include "interpreter/heap/roots.h"
#include "interpreter/heap/value_stack.h"
#include "interpreter/values/list_building.h"
#include "interpreter/values/number_atoms.h"
#include "interpreter/values/real6.h"
#include "interpreter/values/typed_inputs.h"
#include "interpreter/values/value_predicates.h"
#include "interpreter/values/words.h"
#include "interpreter/vocabulary/truth_words.h"
#include "interpreter/workspace/logo_options.h"

namespace kestrando {

namespace {

// The trip through Real6 limits both range and precision, so later sums start from a value a
// turtle can really store.
long double Clamped(long double x) { return FromReal6(ClampToReal6(x)); }

long double PosXOf(TValue t) { return FromReal6(Turtle(t).PosX); }
long double PosYOf(TValue t) { return FromReal6(Turtle(t).PosY); }

// Moves every told turtle to the target the function gives, each inside the
// one scene update.
void MoveTold(const std::function<void(TValue turtle, long double& x, long double& y)>& target)
{
    BeginSceneUpdate();
    bool drew = false;
    // An error ends the walk but not the function: turtles already handled stay moved, and the
    // scene update is still flushed below.
    for (LocalRoot t = ToldTurtles(); t != Nil && ErrorCode == 0; t = Turtle(t).NextTold) {
        EraseSprite(t);
        long double x = 0, y = 0;
        target(t, x, y);
        // A pen state of 0 is up; any other state marks the page as possibly drawn on, which
        // decides whether the remaining turtles are placed again.
        if (Turtle(t).PenState != 0)
            drew = true;
        DrawTurtleMove(t, x, y);
        PlaceSprite(t);
    }
    // The loop above places only told turtles, so after drawing, the shown ones whose group is
    // outside TellMask are placed again here.
    if (ShowTurtleOption && drew)
        for (TValue t = TurtleList; t != Nil; t = Turtle(t).Next)
            if (Turtle(t).Shown && (Turtle(t).GroupMask & TellMask) == 0)
                PlaceSprite(t);
    FlushSceneUpdate();
}

void Move(long double distance)
{
    const long double d = Clamped(distance);
    MoveTold([d](TValue t, long double& x, long double& y) {
        // Heading 0 points along positive y and 90 along positive x, which is why x takes the sine
        // and y the cosine.
        const long double a = RoundToReal6(FromReal6(Turtle(t).Heading) * MovementRadians);
        long double dx = RoundToReal6(sinl(a));
        long double dy = RoundToReal6(cosl(a));
        // MovementRadians is rounded, so right angles leave a tiny rest: at heading 90 the sine
        // rounds to 1 but the cosine is about -5e-12. Setting that rest to 0 lets forward 100
        // change x by exactly 100 and leave y as it was.
        if (std::fabs(dy) == 1)
            dx = 0;
        else if (std::fabs(dx) == 1)
            dy = 0;
        x = Clamped(PosXOf(t) + dx * d);
        y = Clamped(PosYOf(t) + dy * d);
    });
}

void Turn(long double angle)
{
    const long double a = Clamped(angle);
    BeginSceneUpdate();
    for (TValue t = ToldTurtles(); t != Nil; t = Turtle(t).NextTold) {
        // A turtle with a fixed phase looks the same at every heading, so its sprite is left alone
        // and only the number changes.
        const bool follows = !Turtle(t).PhaseFixed;
        if (follows)
            EraseSprite(t);
        // The sum is only clamped, not wrapped at 360 here; heading() normalizes when it is asked.
        Turtle(t).Heading = ClampToReal6(FromReal6(Turtle(t).Heading) + a);
        if (follows)
            PlaceSprite(t);
    }
    FlushSceneUpdate();
}

TValue RealAtom(long double x) { return NumberToAtom(RealNumber(x)); }

}  // namespace

void forward(const TNumberBuffer& distance) { Move(distance.AsReal()); }

void back(const TNumberBuffer& distance) { Move(-distance.AsReal()); }

void left(const TNumberBuffer& angle) { Turn(-angle.AsReal()); }

void right(const TNumberBuffer& angle) { Turn(angle.AsReal()); }

void setheading(const TNumberBuffer& angle)
{
    const Real6 h = ClampToReal6(angle.AsReal());
    BeginSceneUpdate();
    for (TValue t = ToldTurtles(); t != Nil; t = Turtle(t).NextTold) {
        const bool follows = !Turtle(t).PhaseFixed;
        if (follows)
            EraseSprite(t);
        Turtle(t).Heading = h;
        if (follows)
            PlaceSprite(t);
    }
    FlushSceneUpdate();
}

TValue heading()
{
    TValue t;
    if (!RequireToldTurtles(t))
        return Nil;
    return RealAtom(NormalizeTurtleHeading(t));
}

void setxy(const TNumberBuffer& x, const TNumberBuffer& y)
{
    const long double tx = Clamped(x.AsReal()), ty = Clamped(y.AsReal());
    // The target ignores the turtle, so all told turtles end at the same point; setx and sety
    // instead keep each turtle's other coordinate.
    MoveTold([=](TValue, long double& px, long double& py) {
        px = tx;
        py = ty;
    });
}

void setx(const TNumberBuffer& x)
{
    const long double tx = Clamped(x.AsReal());
    MoveTold([=](TValue t, long double& px, long double& py) {
        px = tx;
        py = PosYOf(t);
    });
}

void sety(const TNumberBuffer& y)
{
    const long double ty = Clamped(y.AsReal());
    MoveTold([=](TValue t, long double& px, long double& py) {
        px = PosXOf(t);
        py = ty;
    });
}

void setpos(TValue point)
{
    TNumberBuffer x, y;
    // PairToNumbers returns true when the point is not usable, and then no turtle moves.
    if (PairToNumbers(point, x, y))
        return;
    setxy(x, y);
}

void home()
{
    MoveTold([](TValue t, long double& x, long double& y) {
        x = FromReal6(Turtle(t).HomeX);
        y = FromReal6(Turtle(t).HomeY);
    });
}

TValue pos()
{
    TValue t;
    if (!RequireToldTurtles(t))
        return Nil;
    return MakePair(RealNumber(PosXOf(t)), RealNumber(PosYOf(t)));
}

TValue xcor()
{
    TValue t;
    if (!RequireToldTurtles(t))
        return Nil;
    return RealAtom(PosXOf(t));
}

TValue ycor()
{
    TValue t;
    if (!RequireToldTurtles(t))
        return Nil;
    return RealAtom(PosYOf(t));
}

void SetPenState(uint8_t state)
{
    for (TValue t = ToldTurtles(); t != Nil; t = Turtle(t).NextTold)
        Turtle(t).PenState = state;
}

void setpencolour()
{
    LocalRoot input = PopValue();
    // 255 marks a colour given as an RGB list. A numbered colour from 0 to 15 leaves rgb at zeros,
    // and those zeros are stored with it.
    uint8_t number = 255;
    uint8_t rgb[3] = {0, 0, 0};
    if (IsList(input)) {
        // True from ParseRgbList means failure, so no turtle has been touched yet.
        if (ParseRgbList(input, rgb))
            return;
    } else {
        number = uint8_t(ValueToIntegerInRange(input, 0, 15));
        if (ErrorCode != 0)
            return;
    }
    BeginSceneUpdate();
    for (LocalRoot t = ToldTurtles(); t != Nil; t = Turtle(t).NextTold) {
        TTurtle& turtle = Turtle(t);
        // RGB parts count only under 255. Going from number 0 to the list [0 0 0] is a change
        // because the number differs, while giving [0 0 0] twice is not.
        const bool changed =
            turtle.PenColour != number ||
            (number == 255 && (turtle.PenRgb[0] != rgb[0] || turtle.PenRgb[1] != rgb[1] || turtle.PenRgb[2] != rgb[2]));
        // The fill colour follows the pen in both its forms. The comparison above has to come
        // before this, as it needs the old values.
        turtle.PenColour = turtle.FillColour = number;
        for (int i = 0; i < 3; ++i)
            turtle.PenRgb[i] = turtle.FillRgb[i] = rgb[i];
        // Only turtles with mode flag 2 have a tint cache that depends on the pen colour; the
        // others need no redrawing, and a hidden one gets just the new cache.
        if ((turtle.ModeFlags & 2) && changed) {
            UpdateTintCache(t);
            if (Turtle(t).Shown) {
                EraseSprite(t);
                PlaceSprite(t);
            }
        }
    }
    FlushSceneUpdate();
}

TValue pencolour()
{
    TValue t;
    if (!RequireToldTurtles(t))
        return Nil;
    const TTurtle& turtle = Turtle(t);
    if (turtle.PenColour != 255)
        return LongintToAtom(turtle.PenColour);
    return ColourToList(Rgb(turtle.PenRgb[0], turtle.PenRgb[1], turtle.PenRgb[2]));
}

void setpenwidth()
{
    const int32_t width = PopIntegerInRange(0, 32767);
    if (ErrorCode != 0)
        return;
    // Width 0 is accepted but stored as 1. The upper limit of 32767 is the largest value the
    // int16_t field can hold.
    for (TValue t = ToldTurtles(); t != Nil; t = Turtle(t).NextTold)
        Turtle(t).PenWidth = int16_t(width == 0 ? 1 : width);
}

TValue shownp()
{
    TValue t;
    if (!RequireToldTurtles(t))
        return Nil;
    return TruthWord(Turtle(t).Shown != 0);
}

void setshape(TValue shape)
{
    LocalRoot image = shape;
    // The empty list stands for the template's shape, an array is used as the image itself, and
    // anything else must be a word naming an image file.
    if (IsEmptyList(shape)) {
        image = Turtle(TurtleTemplate).Shape;
    } else if (!IsArray(shape)) {
        if (CheckWord(shape))
            return;
        if (!ImageFileLoader)
            return;
        image = ImageFileLoader(getstring(shape));
        if (ErrorCode != 0)
            return;
    }
    // With no turtle told, the shape goes to the template instead, but only when the hook reports
    // run state 0; without a hook the state counts as 1 and error 32 follows.
    if (ToldTurtles() == Nil) {
        const int runState = OptionHooks.RunState ? OptionHooks.RunState() : 1;
        if (runState != 0) {
            SetError(32, Nil);
            return;
        }
        const TValue previous = Turtle(TurtleTemplate).Shape;
        Turtle(TurtleTemplate).Shape = image;
        for (LocalRoot t = TurtleList; t != Nil; t = Turtle(t).Next) {
            // Only turtles without a shape or still using the template's old one take the new one,
            // so a shape set individually survives. The old shape must therefore be saved before
            // the template is changed.
            if (Turtle(t).BoxKind != 0 || (Turtle(t).Shape != Nil && Turtle(t).Shape != previous))
                continue;
            Turtle(t).Shape = image;
            if (Turtle(t).ModeFlags & 2)
                UpdateTintCache(t);
        }
        return;
    }
    BeginSceneUpdate();
    for (LocalRoot t = ToldTurtles(); t != Nil; t = Turtle(t).NextTold) {
        if (Turtle(t).BoxKind != 0)
            continue;
        EraseSprite(t);
        Turtle(t).Shape = image;
        if (Turtle(t).ModeFlags & 2)
            UpdateTintCache(t);
        PlaceSprite(t);
    }
    FlushSceneUpdate();
}

TValue who()
{
    // Unlike the other queries, having no turtle told is no error here: the result is the empty
    // list, a single name as a word, or a list of names.
    std::vector<std::string> names;
    for (TValue t = ToldTurtles(); t != Nil; t = Turtle(t).NextTold)
        names.push_back(TurtleName(t));
    if (names.empty())
        return EmptyList;
    if (names.size() == 1)
        return MakeWord(names.front());
    LocalRoot list = Nil;
    // Cons adds at the front, so the names are taken backwards to keep told order: a, b, c are
    // added as c, b, a.
    for (auto name = names.rbegin(); name != names.rend(); ++name) {
        LocalRoot word = MakeWord(*name);
        list = Cons(0, word, list);
    }
    return list;
}

}  // namespace kestrando

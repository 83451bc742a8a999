/*
 * Computes headings and compares rectangles on behalf of the turtle dispatcher. Rectangles are
 * held in picture points with y growing downwards, while Logo inputs and results count from
 * PageOrigin with y growing upwards, so handlers convert at their edges. A subject is a named
 * turtle, a point or the first told turtle, and is reduced to one rectangle before it is tested.
 * Handlers answer Nil once a name, an input or the told turtle has failed with an error.
 */
#include "graphics/turtle_geometry.h"

#include <cmath>
#include <numbers>
#include <string>

#include "graphics/colour_lists.h"
#include "graphics/rect_input.h"
#include "graphics/turtle_dispatch.h"
#include "graphics/turtle_list.h"
#include "graphics/turtle_pens.h"
#include "graphics/turtle_shape.h"
#include "graphics/world_extents.h"
#include "interpreter/base/error_state.h"
#include "interpreter/heap/objects.h"
#include "interpreter/heap/roots.h"
#include "interpreter/heap/value_stack.h"
#include "interpreter/values/list_building.h"
#include "interpreter/values/number_atoms.h"
#include "interpreter/values/number_buffer.h"
#include "interpreter/values/real6.h"
#include "interpreter/values/typed_inputs.h"
#include "interpreter/values/value_predicates.h"
#include "interpreter/values/words.h"
#include "interpreter/vocabulary/primitive_codes.h"
#include "interpreter/vocabulary/truth_words.h"

namespace kestrando {

namespace {

constexpr uint16_t NoSuchTurtle = 31;

// SpriteRect has inclusive edges, so right = left still covers one column and right = left - 1
// means empty. Hidden turtles and shapes without phases count as having no sprite, whatever
// SpriteRect holds.
bool HasSprite(TValue turtle)
{
    const TTurtle& t = Turtle(turtle);
    return t.Shown && PhaseCount(t.Shape) > 0 && t.SpriteRect[2] >= t.SpriteRect[0] &&
           t.SpriteRect[3] >= t.SpriteRect[1];
}

TPictureRect SpriteRectOf(TValue turtle)
{
    const TTurtle& t = Turtle(turtle);
    return {t.SpriteRect[0], t.SpriteRect[1], t.SpriteRect[2], t.SpriteRect[3]};
}

// The turtle a word names; false with error 31 (or the word error).
bool NamedTurtle(TValue name, TValue& turtle)
{
    if (FindTurtleByName(name, turtle))
        return true;
    // A value that is no usable word has already set its own error in FindTurtleByName; only a
    // valid but unknown name gets error 31 here.
    if (ErrorCode == 0) {
        ErrorCode = NoSuchTurtle;
        ErrorDatum = name;
    }
    return false;
}

long double Degrees(long double radians) { return radians * 180 / std::numbers::pi_v<long double>; }

TValue towards(TTurtleArguments& a)
{
    const TValue input = a.Values[0];
    long double x = 0, y = 0;
    // A word gives the position of the turtle it names; other input, arrays included, must convert
    // to a pair of numbers.
    if (IsWord(input) && !IsArray(input)) {
        TValue target;
        if (!NamedTurtle(input, target))
            return Nil;
        x = FromReal6(Turtle(target).PosX);
        y = FromReal6(Turtle(target).PosY);
    } else {
        TNumberBuffer px, py;
        if (PairToNumbers(input, px, py))
            return Nil;
        x = px.AsReal();
        y = py.AsReal();
    }
    TValue t;
    if (!RequireToldTurtles(t))
        return Nil;
    const long double dx = x - FromReal6(Turtle(t).PosX), dy = y - FromReal6(Turtle(t).PosY);
    // Headings run clockwise from straight up. The arctangent only sees a non-negative ratio and
    // the signs of dx and dy choose the quadrant: (1, 1) gives 45, (1, -1) gives 180 - 45 = 135,
    // (-1, -1) gives 225 and (-1, 1) gives 315. dy = 0 is handled apart because it would divide by
    // zero; a target at the turtle's own position gives 0.
    long double h = 0;
    if (dy > 0)
        h = dx >= 0 ? Degrees(atanl(dx / dy)) : 360 - Degrees(atanl(-dx / dy));
    else if (dy < 0)
        h = dx >= 0 ? 180 - Degrees(atanl(-dx / dy)) : 180 + Degrees(atanl(dx / dy));
    else
        h = dx > 0 ? 90 : dx < 0 ? 270 : 0;
    // With a tiny negative dx, 360 minus the angle can round to exactly 360, which must be
    // reported as 0.
    if (h >= 360)
        h -= 360;
    return NumberToAtom(RealNumber(h));
}

TValue shapepos(TTurtleArguments&)
{
    TValue t;
    if (!RequireToldTurtles(t))
        return Nil;
    // Without a sprite the stored rectangle is replaced by an empty one at the turtle's point.
    // Point (100, 50) is stored as 100, 50, 99, 49, so the result has width 99 - 100 + 1 = 0 and
    // height 0, and HasSprite still answers false afterwards.
    if (!HasSprite(t)) {
        const TPicturePoint point = TurtlePoint(t);
        TTurtle& turtle = Turtle(t);
        turtle.SpriteRect[0] = int16_t(point.X);
        turtle.SpriteRect[1] = int16_t(point.Y);
        turtle.SpriteRect[2] = int16_t(point.X - 1);
        turtle.SpriteRect[3] = int16_t(point.Y - 1);
    }
    const TPictureRect r = SpriteRectOf(t);
    return IntegerList({r.Left - PageOrigin.X, PageOrigin.Y - r.Top, r.Right - r.Left + 1, r.Bottom - r.Top + 1});
}

TValue getwindow(TTurtleArguments&)
{
    TValue t;
    if (!RequireToldTurtles(t))
        return Nil;
    const TTurtle& turtle = Turtle(t);
    if (turtle.WindowMode == 0)
        return EmptyList;
    const int left = turtle.WindowRect[0], top = turtle.WindowRect[1];
    const int right = turtle.WindowRect[2], bottom = turtle.WindowRect[3];
    // WindowRect keeps turtle coordinates, so top is the larger y and the height is top - bottom +
    // 1. Left -50, top 50, right 49 and bottom -49 give [-50 50 100 100].
    return IntegerList({left, top, right - left + 1, top - bottom + 1});
}

// The subject of inside?, outside? and overlapped: a named turtle or a
// point [x y]; the turtle itself, nil for a point.
bool ReadSubject(TValue input, TPictureRect& rect, TValue& turtle)
{
    turtle = Nil;
    if (!IsList(input)) {
        if (!NamedTurtle(input, turtle))
            return false;
        rect = TurtlePictureRect(turtle);
        return true;
    }
    TNumberBuffer x, y;
    if (PairToNumbers(input, x, y))
        return false;
    // Fractions are cut towards zero before the conversion to pixels, so 10.7 becomes 10 and -10.7
    // becomes -10.
    const long double px = std::trunc(x.AsReal()), py = std::trunc(y.AsReal());
    const int64_t cx = PageOrigin.X + RoundToPixel(px), cy = PageOrigin.Y - RoundToPixel(py);
    // The sum is formed in 64 bits and then limited to the 16-bit range, so a far-off point lands
    // on the border of that range instead of wrapping round to the other side.
    const int ix = int(std::clamp<int64_t>(cx, -32768, 32767)), iy = int(std::clamp<int64_t>(cy, -32768, 32767));
    rect = {ix, iy, ix, iy};
    return true;
}

bool Within(const TPictureRect& inner, const TPictureRect& outer)
{
    return inner.Left >= outer.Left && inner.Right <= outer.Right && inner.Top >= outer.Top &&
           inner.Bottom <= outer.Bottom;
}

// The two questions are not opposites: inside? asks whether the rectangles meet, outside? whether
// the subject is not wholly contained. A subject spanning x 5 to 15 against an area spanning 0 to
// 10 with the same y range answers true to both.
template <bool Inside> TValue InsideOrOutside(TTurtleArguments& a)
{
    if (!CheckTurtleInputCount(a.Count, 1, 2))
        return Nil;
    // The rectangle is the last input and therefore on top of the stack. Both inputs are popped
    // before either is examined, so an error return leaves none behind.
    LocalRoot rectangle = PopValue();
    LocalRoot subject = a.Count == 2 ? PopValue() : Nil;
    TPictureRect area;
    if (!ParseRectInput(rectangle, area))
        return Nil;
    TPictureRect rect;
    TValue turtle;
    if (a.Count == 2) {
        if (!ReadSubject(subject, rect, turtle))
            return Nil;
    } else {
        if (!RequireToldTurtles(turtle))
            return Nil;
        rect = TurtlePictureRect(turtle);
    }
    return TruthWord(Inside ? RectsMeet(rect, area) : !Within(rect, area));
}

// Shown, with a shape of at least one phase, another than the subject, and
// its sprite meeting the rectangle.
bool Overlaps(TValue turtle, TValue subject, const TPictureRect& rect)
{
    const TTurtle& t = Turtle(turtle);
    return turtle != subject && t.Shown && PhaseCount(t.Shape) > 0 && RectsMeet(SpriteRectOf(turtle), rect);
}

TValue overlapp(TTurtleArguments& a)
{
    // Names are resolved before anything is compared, so one unknown name fails the whole call
    // even if an earlier turtle overlaps. An empty list answers false, provided a turtle is told.
    const TValue input = a.Values[0];
    std::vector<TValue> named;
    if (IsList(input)) {
        for (TValue cell = input; cell != Nil && !IsEmptyList(cell); cell = Cell(cell).Rest) {
            TValue turtle;
            if (!NamedTurtle(Cell(cell).First, turtle))
                return Nil;
            named.push_back(turtle);
        }
    } else {
        TValue turtle;
        if (!NamedTurtle(input, turtle))
            return Nil;
        named.push_back(turtle);
    }
    TValue first;
    if (!RequireToldTurtles(first))
        return Nil;
    // Only the first told turtle is the subject. If its own name is among the inputs, Overlaps
    // skips it.
    const TPictureRect rect = TurtlePictureRect(first);
    for (TValue turtle : named)
        if (Overlaps(turtle, first, rect))
            return TruthWord(true);
    return TruthWord(false);
}

TValue overlapped(TTurtleArguments& a)
{
    if (!CheckTurtleInputCount(a.Count, 0, 1))
        return Nil;
    TPictureRect rect;
    // Stays Nil for a point, so Overlaps then excludes no turtle; a turtle as subject is left out
    // of its own result.
    TValue subject = Nil;
    if (a.Count == 1) {
        LocalRoot input = PopValue();
        if (!ReadSubject(input, rect, subject))
            return Nil;
    } else {
        if (!RequireToldTurtles(subject))
            return Nil;
        rect = TurtlePictureRect(subject);
    }
    // The names are copied out first, so the walk through TurtleList is finished before words and
    // cells are allocated.
    std::vector<std::string> names;
    for (TValue t = TurtleList; t != Nil; t = Turtle(t).Next)
        if (Overlaps(t, subject, rect))
            names.push_back(TurtleName(t));
    if (names.empty())
        return EmptyList;
    LocalRoot list = Nil;
    // Cons adds at the front, so going backwards keeps the order of TurtleList: for names a and b,
    // b is added first and then a, giving [a b]. The word is rooted because Cons allocates while
    // it is still needed.
    for (auto n = names.rbegin(); n != names.rend(); ++n) {
        LocalRoot word = MakeWord(*n);
        list = Cons(0, word, list);
    }
    return list;
}

}  // namespace

TPictureRect TurtlePictureRect(TValue turtle)
{
    if (HasSprite(turtle))
        return SpriteRectOf(turtle);
    const TPicturePoint point = TurtlePoint(turtle);
    return {point.X, point.Y, point.X, point.Y};
}

// inside?, outside? and overlapped take a varying number of inputs, so they are registered as Own
// and pop for themselves; for the others the dispatcher does the popping.
void InstallTurtleGeometryPrimitives()
{
    using enum TTurtleInputs;
    SetTurtleHandler(CodeOf(TPrimitiveCode::Towards), Value, towards);
    SetTurtleHandler(CodeOf(TPrimitiveCode::ShapePos), None, shapepos);
    SetTurtleHandler(CodeOf(TPrimitiveCode::GetWindow), None, getwindow);
    SetTurtleHandler(CodeOf(TPrimitiveCode::InsideP), Own, InsideOrOutside<true>);
    SetTurtleHandler(CodeOf(TPrimitiveCode::OutsideP), Own, InsideOrOutside<false>);
    SetTurtleHandler(CodeOf(TPrimitiveCode::OverlapP), Value, overlapp);
    SetTurtleHandler(CodeOf(TPrimitiveCode::Overlapped), Own, overlapped);
}

}  // namespace kestrando

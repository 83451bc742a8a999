/*
 * Draws into the picture at the told turtles' places without moving them. Each handler follows the
 * chain from ToldTurtles through NextTold and takes position, colours and clip from the turtle it
 * has reached. dot and putimage collect dirty rectangles between BeginSceneUpdate and
 * FlushSceneUpdate, while the others draw first and bring the sprites back on top once after the
 * loop. InstallDrawingPrimitives binds the handlers to their primitive codes and says how each
 * receives its inputs.
 */
#include "graphics/drawing_primitives.h"

#include <cmath>
#include <string>
#include <vector>

#include "graphics/graph_window.h"
#include "graphics/motion_primitives.h"
#include "graphics/polygon_description.h"
#include "graphics/sprite_compositor.h"
#include "graphics/turtle_dispatch.h"
#include "graphics/turtle_list.h"
#include "graphics/turtle_movement.h"
#include "graphics/turtle_pens.h"
#include "graphics/turtle_shape.h"
#include "graphics/value_text.h"
#include "graphics/world_extents.h"
#include "interpreter/base/error_state.h"
#include "interpreter/heap/objects.h"
#include "interpreter/heap/roots.h"
#include "interpreter/heap/value_stack.h"
#include "interpreter/values/real6.h"
#include "interpreter/values/typed_inputs.h"
#include "interpreter/values/value_predicates.h"
#include "interpreter/values/words.h"
#include "interpreter/vocabulary/primitive_codes.h"
#include "interpreter/workspace/logo_options.h"
#include "windows/busy_cursor.h"

namespace kestrando {

namespace {

constexpr size_t LabelTextLimit = 255;
constexpr int64_t PointLimit = 32767;

// The clamp works in 64 bits before narrowing to int, so a coordinate of 100000 becomes 32767 and
// does not wrap.
int ToPixel(long double v) { return int(std::clamp<int64_t>(RoundToPixel(v), -PointLimit, PointLimit)); }

// The window shows the picture again with the sprites over it.
void ShowPictureWithSprites()
{
    TGraphWindow* window = CurrentGraphWindow();
    // With a turtle showing, the tiles are composed again, sprites included; otherwise a plain
    // copy of the picture is enough.
    if (AnyTurtleShown())
        InvalidateAllTiles();
    else if (window)
        window->RefreshWindowFromPicture();
}

TValue fill(TTurtleArguments&)
{
    TGraphWindow* window = CurrentGraphWindow();
    if (!window)
        return Nil;
    for (LocalRoot t = ToldTurtles(); t != Nil; t = Turtle(t).NextTold) {
        const TPicturePoint point = TurtlePoint(t);
        SelectTurtlePen(*window, t);
        // The high four bits of Patterns choose the fill pattern, so 0x25 gives 2. A nonzero
        // FillMode fills up to the drawing colour; zero fills the area that has the colour found
        // at the turtle.
        window->FloodFill(point.X, point.Y, FillingColour(t), DrawingColour(t), uint8_t(Turtle(t).Patterns >> 4),
                          Turtle(t).FillMode != 0, TurtleClip(t));
    }
    // Copy mix is put back after the last turtle, so a mix chosen with its pen does not carry over
    // into later drawing.
    window->SetMixCopy();
    ShowPictureWithSprites();
    return Nil;
}

// Walks the steps from the turtle's position and heading, giving one point for the start and one
// after each step. Four steps of length 100, each followed by a quarter turn, from (0, 0) with
// heading 0 visit (0, 100), (100, 100), (100, 0) and (0, 0). Sums stay in long double and are
// rounded only when a point is added, so rounding errors do not build up.
std::vector<TPoint> PolygonPoints(TValue turtle, const std::vector<TPolygonStep>& steps, bool closed)
{
    long double x = FromReal6(Turtle(turtle).PosX), y = FromReal6(Turtle(turtle).PosY);
    long double h = FromReal6(Turtle(turtle).Heading);
    std::vector<TPoint> points;
    points.reserve(steps.size() + 2);
    // Turtle y grows upwards and pixel y downwards, hence the minus.
    auto add = [&] { points.push_back({PageOrigin.X + ToPixel(x), PageOrigin.Y - ToPixel(y)}); };
    add();
    for (const TPolygonStep& step : steps) {
        x += sinl(h * MovementRadians) * step.Length;
        y += cosl(h * MovementRadians) * step.Length;
        h += step.Turn;
        add();
    }
    // An outline is drawn with Polyline, which does not join its ends, so the first point is
    // repeated.
    if (closed)
        points.push_back(points.front());
    return points;
}

// The description is read once, before any drawing, and its steps are then replayed from each
// turtle's own position and heading.
void DrawPolygons(TValue description, bool outline)
{
    std::vector<TPolygonStep> steps;
    if (!ReadPolygonDescription(description, steps))
        return;
    TGraphWindow* window = CurrentGraphWindow();
    if (steps.empty() || ToldTurtles() == Nil || !window)
        return;
    for (LocalRoot t = ToldTurtles(); t != Nil; t = Turtle(t).NextTold) {
        const std::vector<TPoint> points = PolygonPoints(t, steps, outline);
        SelectTurtlePen(*window, t);
        window->DrawPolygon(points, FillingColour(t), uint8_t(Turtle(t).Patterns >> 4), outline, TurtleClip(t));
    }
    window->SetMixCopy();
    // With PolygonOption set, TGraphWindow::DrawPolygon has drawn only into the picture, so the
    // window must be refreshed from it. Otherwise the window already has the polygon and just the
    // sprites must go back on top.
    if (PolygonOption)
        ShowPictureWithSprites();
    else
        PlaceAllSprites();
}

TValue polygon(TTurtleArguments& a)
{
    DrawPolygons(a.Values[0], false);
    return Nil;
}

TValue polygonline(TTurtleArguments& a)
{
    DrawPolygons(a.Values[0], true);
    return Nil;
}

// A dot is a pen move from the turtle's position to the same position.
TValue dot(TTurtleArguments&)
{
    BeginSceneUpdate();
    for (LocalRoot t = ToldTurtles(); t != Nil; t = Turtle(t).NextTold) {
        DrawTurtleMove(t, FromReal6(Turtle(t).PosX), FromReal6(Turtle(t).PosY));
        const TPicturePoint point = TurtlePoint(t);
        const int w = Turtle(t).PenWidth;
        // The rectangle leaves a whole pen width on each side: width 3 at (100, 100) marks 97 to
        // 103.
        AddDirtyRect({point.X - w, point.Y - w, point.X + w, point.Y + w});
    }
    FlushSceneUpdate();
    return Nil;
}

// Fills in everything but the angle, which the caller sets from the heading.
TTextRequest LabelFont(TValue turtle)
{
    const TTurtle& t = Turtle(turtle);
    TTextRequest request;
    request.Face.assign(t.LabelFace.Chars, t.LabelFace.Length);
    request.Size = t.LabelSize;
    request.Weight = t.LabelWeight;
    request.Italic = t.LabelItalic != 0;
    request.CharSet = t.LabelCharset;
    request.Opaque = (t.LabelFlags & 1) != 0;
    request.Baseline = (t.LabelFlags & 2) != 0;
    return request;
}

// Takes its inputs from the value stack itself. The first input lies deepest, so counting n down
// to 0 joins them in the order they were given.
TValue ttext(TTurtleArguments& a)
{
    std::string text;
    for (unsigned n = a.Count; n-- > 0 && text.size() < LabelTextLimit;) {
        // The second test adds a space after an empty first input too: an empty word and "a" give
        // " a".
        if (!text.empty() || n + 1 < a.Count)
            text += ' ';
        // A limit one above the maximum lets an overlong value show itself, and the resize below
        // then cuts it.
        text += FormatValueText(PeekValue(n), uint16_t(LabelTextLimit + 1));
    }
    if (text.size() > LabelTextLimit)
        text.resize(LabelTextLimit);
    // The inputs stay on the stack until their text is made, and are popped before the window test
    // so that the stack is balanced on every path.
    for (unsigned n = 0; n < a.Count; ++n)
        PopValue();
    TGraphWindow* window = CurrentGraphWindow();
    if (!window)
        return Nil;
    for (LocalRoot t = ToldTurtles(); t != Nil; t = Turtle(t).NextTold) {
        TTextRequest request = LabelFont(t);
        // Headings turn clockwise and font angles anticlockwise, so heading 90 is passed as -90,
        // which SelectTextFont turns into 270.
        request.Angle = -std::nearbyintl(FromReal6(Turtle(t).Heading));
        window->SetTextColour(DrawingColour(t));
        window->SetMixCopy();
        const TPicturePoint point = TurtlePoint(t);
        // BeginText sets the clip and position that DrawLabelText uses and then lifts, so the two
        // calls belong together for each turtle.
        window->BeginText(point.X, point.Y, request, TurtleClip(t));
        window->DrawLabelText(text);
    }
    PlaceAllSprites();
    return Nil;
}

TValue putimage(TTurtleArguments& a)
{
    LocalRoot image = a.Values[0];
    // A word counts as a file name only if a loader is installed; anything else has to pass
    // CheckArray.
    if (IsWord(image) && !IsArray(image) && ImageFileLoader) {
        if (CheckNonEmptyWord(image))
            return Nil;
        BeginBusy();
        image = ImageFileLoader(getstring(image));
        // The busy state ends before the error test, so a failed load ends it too.
        EndBusy();
        if (ErrorCode != 0)
            return Nil;
    } else if (CheckArray(image)) {
        return Nil;
    }
    TGraphWindow* window = CurrentGraphWindow();
    if (PhaseCount(image) == 0 || !window)
        return Nil;
    // Only the first phase is stamped, with its hot spot on the turtle: hot spot (10, 5) and
    // turtle (200, 100) put the corner at (190, 95).
    const TImagePhase phase = ImagePhase(PhaseOf(image, 1));
    BeginSceneUpdate();
    for (LocalRoot t = ToldTurtles(); t != Nil; t = Turtle(t).NextTold) {
        const TPicturePoint point = TurtlePoint(t);
        const int x = point.X - phase.HotX, y = point.Y - phase.HotY;
        AddDirtyRect({x, y, x + phase.Width - 1, y + phase.Height - 1});
        window->StampPicture(x, y, {phase.ColourBitmap, phase.MaskBitmap}, false, true, std::nullopt, TurtleClip(t),
                             nullptr);
    }
    FlushSceneUpdate();
    return Nil;
}

}  // namespace

void InstallDrawingPrimitives()
{
    using enum TTurtleInputs;
    SetTurtleHandler(CodeOf(TPrimitiveCode::Fill), None, fill);
    SetTurtleHandler(CodeOf(TPrimitiveCode::Polygon), Value, polygon);
    SetTurtleHandler(CodeOf(TPrimitiveCode::PolygonLine), Value, polygonline);
    SetTurtleHandler(CodeOf(TPrimitiveCode::Dot), None, dot);
    // Own leaves the inputs on the value stack for ttext to pop; the handlers registered with
    // Value find theirs in Values[0].
    SetTurtleHandler(CodeOf(TPrimitiveCode::TurtleText), Own, ttext);
    SetTurtleHandler(CodeOf(TPrimitiveCode::PutImage), Value, putimage);
}

}  // namespace kestrando

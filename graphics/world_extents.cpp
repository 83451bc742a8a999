/*
 * Measures the picture, derives the world's edges from it and folds wrapping turtles back inside
 * them. ComputeWorldExtents must run before ComputeWorldReals, which reads PageOrigin and
 * DrawingArea; folding then relies on WorldExtents. Sprites are placed last, when origin, edges
 * and positions agree.
 */
#include "graphics/world_extents.h"

#include <cmath>

#include "graphics/sprite_compositor.h"
#include "graphics/turtle_surface.h"
#include "interpreter/heap/objects.h"
#include "interpreter/heap/roots.h"
#include "interpreter/values/real6.h"

namespace kestrando {

TPixelPoint PageOrigin;
TDrawingArea DrawingArea;
TWorldExtents WorldExtents;
bool WorldChanged = false;

namespace {

constexpr long double ExactShiftLimit = 9.2e18L;  // below 2^63: k * span and x - k * span stay exact

void FoldAll()
{
    for (TValue t = TurtleList; t != Nil; t = Turtle(t).Next)
        WrapIntoWorld(t);
}

}  // namespace

void ComputeWorldExtents()
{
    int width = 0, height = 0;
    if (TTurtleSurface* surface = TurtleSurface()) {
        width = surface->Picture().width();
        height = surface->Picture().height();
    }
    // Integer division puts the origin left of the middle for even sizes: a width of 200 gives X
    // 99, so the world runs from -99 to 100.
    PageOrigin = {(width - 1) / 2, (height - 1) / 2};
    DrawingArea = {0, 0, width - 1, height - 1};
}

void ComputeWorldReals()
{
    const long double left = -PageOrigin.X;
    const long double right = (DrawingArea.Right - DrawingArea.Left) - PageOrigin.X;
    const long double bottom = PageOrigin.Y - (DrawingArea.Bottom - DrawingArea.Top);
    const long double top = PageOrigin.Y;
    WorldExtents = {left, right, bottom, top, left - right, right - left, bottom - top, top - bottom};
    for (TValue t = TurtleList; t != Nil; t = Turtle(t).Next) {
        // A mode 2 region was made for the old origin, so it is dropped and the turtle keeps its
        // plain rectangle.
        if (Turtle(t).WindowMode == 2) {
            Turtle(t).ClipRegion = 0;
            Turtle(t).WindowMode = 1;
        }
    }
}

void MeasureWorld()
{
    ComputeWorldExtents();
    ComputeWorldReals();
}

void UpdateWorldIfResized()
{
    if (!WorldChanged)
        return;
    WorldChanged = false;
    MeasureWorld();
    FoldAll();
    PlaceAllSprites();
}

void RedrawAllTurtles()
{
    BeginSceneUpdate();
    // Sprites are erased before MeasureWorld moves the origin they were placed with.
    for (TValue t = TurtleList; t != Nil; t = Turtle(t).Next)
        EraseSprite(t);
    MeasureWorld();
    FoldAll();
    for (TValue t = TurtleList; t != Nil; t = Turtle(t).Next)
        PlaceSprite(t);
    FlushSceneUpdate();
}

int64_t RoundToPixel(long double x)
{
    constexpr long double limit = 9.0e18L;
    // The negated test also catches NaN, which gives 0; converting NaN or a value beyond 64 bits
    // would be undefined.
    if (!(x > -limit))
        return x != x ? 0 : int64_t(-limit);
    if (x > limit)
        return int64_t(limit);
    return int64_t(std::llrintl(x));  // the nearest integer, a half to even
}

int64_t PictureX(long double x) { return PageOrigin.X + RoundToPixel(x); }

int64_t PictureY(long double y) { return PageOrigin.Y - RoundToPixel(y); }

TLimits TurtleLimits(TValue turtle, bool folding)
{
    const TTurtle& t = Turtle(turtle);
    if (t.WindowMode == 0)
        return {WorldExtents.Left, WorldExtents.Right, WorldExtents.Bottom, WorldExtents.Top};
    const int16_t left = t.WindowRect[0], top = t.WindowRect[1], right = t.WindowRect[2], bottom = t.WindowRect[3];
    // Pixels are inclusive, so left -10 and right 10 give -10 to 11, a span of 21.
    return {static_cast<long double>(left), right + 1.0L, bottom - (folding ? 2.0L : 1.0L),
            static_cast<long double>(top)};
}

long double FoldCoordinate(long double x, long double min, long double max)
{
    const long double span = max - min;
    if (!(span > 0) || !std::isfinite(x) || (x >= min && x <= max))
        return x;
    long double r;
    if (std::fabs(x) < ExactShiftLimit) {
        // With edges -100 and 100, 300 gives k 1 and lands on 100, while -300 gives k -1 and lands
        // on -100.
        const long double k = floorl((x > max ? x - max : x - min) / span);
        r = x - k * span;
    } else {
        // Beyond the limit k * span would be rounded; fmodl stays exact, and the loops below bring
        // its result between the edges.
        r = fmodl(x, span);
    }
    if (x > max) {
        while (r > max)
            r -= span;
        while (r <= min)
            r += span;
    } else {
        while (r < min)
            r += span;
        while (r >= max)
            r -= span;
    }
    return r;
}

TRect WindowRectPixels(TValue turtle)
{
    const TTurtle& t = Turtle(turtle);
    const int16_t left = t.WindowRect[0], top = t.WindowRect[1], right = t.WindowRect[2], bottom = t.WindowRect[3];
    // With the origin at 99, 99, a rectangle from -10 to 10 both ways gives 89 to 110, 21 pixels.
    return {PageOrigin.X + left, PageOrigin.Y - top, PageOrigin.X + right + 1, PageOrigin.Y - bottom + 1};
}

void WrapIntoWorld(TValue turtle)
{
    if ((Turtle(turtle).ModeFlags & 1) == 0)
        return;
    const TLimits limits = TurtleLimits(turtle, true);
    const long double x = FoldCoordinate(FromReal6(Turtle(turtle).PosX), limits.XMin, limits.XMax);
    const long double y = FoldCoordinate(FromReal6(Turtle(turtle).PosY), limits.YMin, limits.YMax);
    Turtle(turtle).PosX = ClampToReal6(x);
    Turtle(turtle).PosY = ClampToReal6(y);
}

}  // namespace kestrando

/*
 * Moves a turtle in world coordinates and draws its path. DrawTurtleMove copies the pen, then
 * draws one straight segment or, in wrap mode, a piece per edge crossing, storing the position
 * after each. Every piece is turned into picture coordinates, with y pointing down, and
 * DrawPenSegment cuts it to the square the surface accepts. Coordinates stay long double until
 * that cut, so far-off ends do not overflow an int.
 */
#include "graphics/turtle_movement.h"

#include <cmath>

#include "graphics/turtle_graphics.h"
#include "graphics/turtle_list.h"
#include "graphics/turtle_surface.h"
#include "graphics/world_extents.h"
#include "interpreter/base/error_state.h"
#include "interpreter/heap/objects.h"
#include "interpreter/heap/roots.h"
#include "interpreter/host/console_service.h"
#include "interpreter/values/real6.h"

namespace kestrando {

namespace {

// Below 2^63, about 9.22e18, so llrintl is never given a value it cannot hold.
constexpr long double ExactPixelLimit = 4.0e18L;

// The nearest integer, a half to even; x must lie well inside the 64-bit range.
long double RoundNear(long double x) { return static_cast<long double>(std::llrintl(x)); }

// A picture coordinate as a real: the world coordinate rounded, or taken as
// it is where rounding no longer matters.
long double PictureCoordinate(int origin, long double world, int sign)
{
    const long double rounded = std::fabs(world) < ExactPixelLimit ? RoundNear(world) : world;
    return origin + sign * rounded;
}

bool Outside(long double x, long double y) { return std::fabs(x) > PenLineLimit || std::fabs(y) > PenLineLimit; }

// Moves (ax, ay) along the line to (bx, by) onto the square of
// +-PenLineLimit, computing from b so that a far-off a loses no precision.
void CutEnd(long double& ax, long double& ay, long double bx, long double by)
{
    const long double limit = PenLineLimit;
    // Cutting on x can leave y outside, hence the second pass. With b at (0, 0), the end (32768,
    // 40000) first becomes (16384, 20000), then about (13421.8, 16384).
    for (int i = 0; i < 2 && Outside(ax, ay); ++i) {
        if (std::fabs(ax) > limit) {
            const long double edge = std::copysign(limit, ax);
            ay = by + (edge - bx) * ((ay - by) / (ax - bx));
            ax = edge;
        } else {
            const long double edge = std::copysign(limit, ay);
            ax = bx + (edge - by) * ((ax - bx) / (ay - by));
            ay = edge;
        }
    }
}

// Cuts the segment to the square of +-PenLineLimit; false when nothing of it
// lies inside.
bool CutToLimit(long double& x1, long double& y1, long double& x2, long double& y2)
{
    const long double limit = PenLineLimit;
    if ((x1 > limit && x2 > limit) || (x1 < -limit && x2 < -limit) || (y1 > limit && y2 > limit) ||
        (y1 < -limit && y2 < -limit))
        return false;
    if (Outside(x1, y1))
        CutEnd(x1, y1, x2, y2);
    if (Outside(x2, y2))
        CutEnd(x2, y2, x1, y1);
    // A line that passes outside a corner survives the first test: (0, 40000) to (40000, 0) leaves
    // its first end at (16384, 23616), still outside.
    if (Outside(x1, y1) || Outside(x2, y2))
        return false;
    // The limit is a whole number, so rounding cannot push an end back out.
    x1 = RoundNear(x1);
    y1 = RoundNear(y1);
    x2 = RoundNear(x2);
    y2 = RoundNear(y2);
    return true;
}

// A copy of the pen, taken once per move, so pieces drawn after messages were pumped keep the pen
// the move began with.
struct TPenOfMove {
    bool Draws = false;
    TColourValue Colour = 0;
    int Width = 1;
    uint8_t Pattern = 0;
    bool Reverse = false;
    std::optional<TRect> Clip;
};

TPenOfMove PenOf(TValue turtle)
{
    const TTurtle& t = Turtle(turtle);
    TPenOfMove pen;
    pen.Draws = t.PenState != 0;
    // States other than 3 use the turtle's own colour; state 2 also reverses, and state 0 draws
    // nothing.
    pen.Colour = t.PenState == 3 ? ColourToRgb(BackgroundColour) : TurtlePenRgb(turtle);
    pen.Width = t.PenWidth;
    pen.Pattern = t.Patterns & 0x0F;
    pen.Reverse = t.PenState == 2;
    if (t.WindowMode != 0)
        pen.Clip = WindowRectPixels(turtle);
    return pen;
}

void DrawWorldSegment(const TPenOfMove& pen, long double x1, long double y1, long double x2, long double y2)
{
    if (!pen.Draws)
        return;
    DrawPenSegment(PictureCoordinate(PageOrigin.X, x1, 1), PictureCoordinate(PageOrigin.Y, y1, -1),
                   PictureCoordinate(PageOrigin.X, x2, 1), PictureCoordinate(PageOrigin.Y, y2, -1), pen.Colour,
                   pen.Width, pen.Pattern, pen.Reverse, pen.Clip);
}

void StorePosition(TValue turtle, long double x, long double y)
{
    Turtle(turtle).PosX = ClampToReal6(x);
    Turtle(turtle).PosY = ClampToReal6(y);
}

}  // namespace

// Extents of 600 by 400 allow 4 * 1002 = 4008 pieces. A negative sum counts as 0, since converting
// it to unsigned would be undefined.
unsigned MaxWrapPieces() { return 4 * unsigned(std::fmax(0.0L, WorldExtents.Width + WorldExtents.Height + 2)); }

void DrawPenSegment(long double x1, long double y1, long double x2, long double y2, TColourValue colour, int width,
                    uint8_t pattern, bool reverse, const std::optional<TRect>& clip)
{
    TTurtleSurface* surface = TurtleSurface();
    if (!surface)
        return;
    // Taken before the cut changes the ends. A world move from 10.1 to 10.3 arrives here already
    // rounded, so it counts as zero length.
    const bool zeroLength = x1 == x2 && y1 == y2;
    if (!CutToLimit(x1, y1, x2, y2))
        return;
    TPenLine line;
    line.X1 = int(x1);
    line.Y1 = int(y1);
    line.X2 = int(x2);
    line.Y2 = int(y2);
    line.Colour = colour;
    line.Width = width;
    line.Pattern = pattern;
    line.Reverse = reverse;
    line.EndPixel = width == 1 || zeroLength;
    line.Clip = clip;
    surface->DrawPenLine(line);
}

void DrawTurtleMove(TValue turtle, long double targetX, long double targetY)
{
    LocalRoot t = turtle;
    if (Turtle(t).WindowMode == 1)
        Turtle(t).WindowMode = 2;
    else if (Turtle(t).WindowMode == 0)
        Turtle(t).ClipRegion = 0;
    const TPenOfMove pen = PenOf(t);
    long double px = FromReal6(Turtle(t).PosX), py = FromReal6(Turtle(t).PosY);
    long double tx = targetX, ty = targetY;

    // Bit 0 of ModeFlags is wrap mode; without it the move is a single segment, however far the
    // target lies.
    if ((Turtle(t).ModeFlags & 1) == 0) {
        DrawWorldSegment(pen, px, py, tx, ty);
        StorePosition(t, tx, ty);
        return;
    }

    const TLimits limits = TurtleLimits(t, false);
    const long double spanX = limits.XMax - limits.XMin, spanY = limits.YMax - limits.YMin;
    const unsigned maxPieces = MaxWrapPieces();
    // Each pass draws to the first edge met, then shifts start and target together by one span.
    // With limits -100 to 100, a move from 90 to 130 draws 90 to 100, then -100 to -70.
    for (unsigned pieces = 1;; ++pieces) {
        const long double dx = tx - px, dy = ty - py;
        int cx = tx > limits.XMax ? 2 : tx < limits.XMin ? 1 : 0;
        int cy = ty > limits.YMax ? 2 : ty < limits.YMin ? 1 : 0;
        const bool last = cx == 0 && cy == 0;
        long double ex = tx, ey = ty;
        auto onYEdge = [&] {
            ey = cy == 2 ? limits.YMax : limits.YMin;
            ex = dy != 0 ? px + (ey - py) * dx / dy : px;
        };
        auto onXEdge = [&] {
            ex = cx == 2 ? limits.XMax : limits.XMin;
            ey = dx != 0 ? py + (ex - px) * dy / dx : py;
        };
        if (cx == 0 && cy != 0) {
            onYEdge();
        } else if (cx != 0 && cy == 0) {
            onXEdge();
        } else if (!last) {
            // Both limits are passed, so find which edge comes first. From (0, 0) to (300, 150)
            // with limits of 100, the y edge is met at x = 200, too far out, so the piece ends on
            // the x edge at (100, 50) and the y crossing waits for the next pass.
            onYEdge();
            if (ex < limits.XMin || ex > limits.XMax) {
                onXEdge();
                cy = 0;
            } else {
                cx = 0;
            }
        }
        DrawWorldSegment(pen, px, py, ex, ey);
        px = ex;
        py = ey;
        if (cx != 0) {
            const long double shift = cx == 2 ? spanX : -spanX;
            px -= shift;
            tx -= shift;
        }
        if (cy != 0) {
            const long double shift = cy == 2 ? spanY : -spanY;
            py -= shift;
            ty -= shift;
        }
        // Stored after each piece, so a stop on an error leaves the turtle at the wrapped end of
        // the last piece.
        StorePosition(t, px, py);
        if (last)
            return;
        if (pieces >= maxPieces) {
            StorePosition(t, FoldCoordinate(tx, limits.XMin, limits.XMax),
                          FoldCoordinate(ty, limits.YMin, limits.YMax));
            return;
        }
        ConsolePumpMessages();
        if (ErrorCode != 0)
            return;
    }
}

}  // namespace kestrando

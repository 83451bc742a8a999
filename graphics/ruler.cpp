/*
 * Places a ruler beside a turtle, paints it on the window image and converts points on it to
 * readings. The band is a parallelogram held as two end points and a width vector in picture
 * pixels, set together by Show and used by both Draw and Reading. Draw subtracts the window
 * origin, while Reading takes picture points directly. Neither does anything useful until Show has
 * been called.
 */
#include "graphics/ruler.h"

#include <array>
#include <cmath>
#include <string>

#include "platform/draw_context.h"
#include "platform/logo_colours.h"
#include "platform/raster_font.h"

namespace kestrando {

namespace {

constexpr long double Radians = 0.01745329252L;
constexpr int HalfLength = 200;
constexpr int BandWidth = 30;
constexpr int Steps = 80;
constexpr int LabelHeight = 9;

// In the default rounding mode an exact half goes to the even neighbour, so 2.5 gives 2.
long Round(long double v) { return long(std::nearbyintl(v)); }

// Headings run clockwise from straight up, hence sine for x and cosine for y; y is then flipped
// for the picture.
TRulerPoint Along(long double x, long double y, long double heading, long double distance, TPoint origin)
{
    const long double px = x + sinl(heading * Radians) * distance, py = y + cosl(heading * Radians) * distance;
    return {origin.X + Round(px), origin.Y - Round(py)};
}

TPoint Shifted(TRulerPoint p, TPoint origin) { return {int(p.X - origin.X), int(p.Y - origin.Y)}; }

long double Cross(long double ax, long double ay, long double bx, long double by) { return ax * by - ay * bx; }

}  // namespace

TRuler TRuler::AtTurtle(long double heading, long double x, long double y, TPoint origin)
{
    TRuler ruler;
    const long double side = heading + 90;
    const TRulerPoint width{Round(BandWidth * sinl(side * Radians)), -Round(BandWidth * cosl(side * Radians))};
    // Turns a clockwise heading into a counterclockwise angle from the x axis, kept in 0..359:
    // heading 0 gives 90, and heading 270 gives -180, then 180.
    const int angle = int(((90 - Round(heading)) % 360 + 360) % 360);
    ruler.Show(Along(x, y, heading, HalfLength, origin), Along(x, y, heading, -HalfLength, origin), width, angle);
    return ruler;
}

void TRuler::Show(TRulerPoint farEnd, TRulerPoint nearEnd, TRulerPoint width, int angle)
{
    FFar = farEnd;
    FNear = nearEnd;
    FWidth = width;
    // Adding 5 before the integer division rounds to the nearest ten: 46 becomes 51, then 50. 357
    // wraps to 2 and gives 0.
    FAngle = ((angle + 5) % 360 + 360) % 360 / 10 * 10;
    FShown = true;
}

void TRuler::Draw(QImage& window, TPoint origin) const
{
    if (!FShown)
        return;
    TDrawContext dc(&window);
    const TPoint p0 = Shifted(FFar, origin), p1 = Shifted(FNear, origin);
    const std::array<TPoint, 4> band = {p0, p1, TPoint{p1.X + int(FWidth.X), p1.Y + int(FWidth.Y)},
                                        TPoint{p0.X + int(FWidth.X), p0.Y + int(FWidth.Y)}};
    dc.SetBrush(TBrush{TBrushKind::Solid, LogoColour(15), THatchStyle::Horizontal});
    dc.SetPen(TPen{TPenStyle::Solid, 2, LogoColour(7)});
    dc.Polygon(band);
    const long double dx = static_cast<long double>(p1.X - p0.X) / Steps;
    const long double dy = static_cast<long double>(p1.Y - p0.Y) / Steps;
    for (int k = 1; k < Steps; ++k) {
        // k runs from the far end, so t is negative ahead of the turtle; k = 40 is the middle,
        // where t is 0 and the tick has its own colour.
        const int t = -HalfLength + 5 * k;
        const long double share = t % 20 == 0 ? 0.4L : t % 10 == 0 ? 0.2L : 0.1L;
        const long double x = p0.X + k * dx, y = p0.Y + k * dy;
        dc.SetPen(TPen{TPenStyle::Solid, 1, LogoColour(t == 0 ? 12 : 8)});
        dc.MoveTo(int(Round(x)), int(Round(y)));
        dc.LineTo(int(Round(x + share * FWidth.X)), int(Round(y + share * FWidth.Y)));
    }
    TLogFont request;
    request.Height = -LabelHeight;
    request.FaceName = "Arial";
    // The font takes its angle in tenths of a degree, so 90 is passed as 900.
    request.Escapement = request.Orientation = FAngle * 10;
    dc.SetFont(TFont(request));
    dc.SetTextColour(LogoColour(0));
    dc.SetBackgroundMode(TBackgroundMode::Transparent);
    for (int j = 0; j < 19; ++j) {
        const int t = -180 + 20 * j;
        // Whole steps match the ticks, as j = 0 and k = 4 both give t = -180; the extra quarter
        // step moves the text off its tick. Printing -t makes the far half positive.
        const long double step = (j + 1) * 4 + 0.25L;
        const long double x = p0.X + step * dx + static_cast<long double>(FWidth.X) / 2;
        const long double y = p0.Y + step * dy + static_cast<long double>(FWidth.Y) / 2;
        dc.TextOut(int(Round(x)), int(Round(y)), std::to_string(-t));
    }
}

std::optional<int> TRuler::Reading(TPoint point) const
{
    if (!FShown)
        return std::nullopt;
    const std::array<TRulerPoint, 4> band = {FFar, FNear, TRulerPoint{FNear.X + FWidth.X, FNear.Y + FWidth.Y},
                                             TRulerPoint{FFar.X + FWidth.X, FFar.Y + FWidth.Y}};
    // A point is inside when it lies on the same side of all four edges. A zero product means it
    // is on an edge's line and does not decide.
    int sign = 0;
    for (size_t i = 0; i < band.size(); ++i) {
        const TRulerPoint a = band[i], b = band[(i + 1) % band.size()];
        const long double c = Cross(b.X - a.X, b.Y - a.Y, point.X - a.X, point.Y - a.Y);
        const int s = c > 0 ? 1 : c < 0 ? -1 : 0;
        if (s != 0 && sign != 0 && s != sign)
            return std::nullopt;
        if (s != 0)
            sign = s;
    }
    const long double length = std::hypot(static_cast<long double>(FWidth.X), static_cast<long double>(FWidth.Y));
    if (length == 0)
        return std::nullopt;
    // The distance from the far edge, measured at right angles to the width. With width (30, 0)
    // and a point 150 below the far end it is 4500 / 30 = 150, so the reading is 50.
    const long double distance = std::fabs(Cross(FWidth.X, FWidth.Y, point.X - FFar.X, point.Y - FFar.Y)) / length;
    return int(HalfLength - Round(distance));
}

}  // namespace kestrando

/*
 * Measures the fixed system font and keeps its cell size, with two knob pictures drawn to fit it.
 * The accessors measure on first use, so no set-up call is needed. Measuring again replaces the
 * shared metrics and overwrites both pictures, which callers hold by reference.
 */
#include "graphics/boxes/box_font.h"

#include <optional>

#include "platform/draw_context.h"
#include "platform/logo_colours.h"
#include "platform/raster_font.h"
#include "platform/raster_target.h"

namespace kestrando {

namespace {

// The caption height of the fixed window metrics, less 1.
constexpr int TitleBarHeight = 19;

std::optional<TBoxFontMetrics> Metrics;
QImage HorizontalKnob;
QImage VerticalKnob;

QImage Knob(int side)
{
    QImage square = NewColourBitmap(side, side);
    DrawKnobPicture(square);
    return square;
}

// A line that includes its start and not its end.
void Line(TDrawContext& dc, TColourValue colour, TPoint from, TPoint to)
{
    dc.SetPen(TPen{TPenStyle::Solid, 1, colour});
    dc.MoveTo(from.X, from.Y);
    dc.LineTo(to.X, to.Y);
}

}  // namespace

void MeasureBoxFont()
{
    const TFont font = TFont::SystemFixed();
    const TTextMetrics& m = font.Metrics();
    // At least 1, because mouse places are found by dividing by these sizes.
    Metrics = TBoxFontMetrics{std::max(1, m.AveCharWidth), std::max(1, m.Height + m.ExternalLeading), TitleBarHeight};
    HorizontalKnob = Knob(Metrics->CharHeight);
    // A width of 8 gives a side of 15, which fits between the edges of a vertical slider 2 * 8 + 3
    // = 19 wide.
    VerticalKnob = Knob(2 * Metrics->CharWidth - 1);
}

const TBoxFontMetrics& BoxFont()
{
    if (!Metrics)
        MeasureBoxFont();
    return *Metrics;
}

const QImage& HorizontalKnobBitmap()
{
    BoxFont();
    return HorizontalKnob;
}

const QImage& VerticalKnobBitmap()
{
    BoxFont();
    return VerticalKnob;
}

void DrawKnobPicture(QImage& square)
{
    const int n = square.width();
    TDrawContext dc(&square);
    dc.SetPen(TPen{TPenStyle::Solid, 1, LogoColour(0)});
    dc.SetBrush(TBrush{TBrushKind::Solid, LogoColour(7), THatchStyle::Horizontal});
    dc.Rectangle({0, 0, n, n});
    const int m = n / 3, k = n - m - 1;
    const TColourValue dark = LogoColour(8), white = LogoColour(15);
    // The outer edges are dark at the lower right, the inner square's at the upper left, so its
    // middle looks sunken. As a line leaves out its end, no corner is drawn twice.
    Line(dc, dark, {1, n - 2}, {n - 2, n - 2});
    Line(dc, dark, {n - 2, n - 2}, {n - 2, 0});
    Line(dc, dark, {m, k}, {m, m});
    Line(dc, dark, {m, m}, {k, m});
    Line(dc, white, {1, n - 3}, {1, 1});
    Line(dc, white, {1, 1}, {n - 2, 1});
    Line(dc, white, {m + 1, k}, {k, k});
    Line(dc, white, {k, k}, {k, m - 1});
}

}  // namespace kestrando

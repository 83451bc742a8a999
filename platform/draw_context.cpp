#include "platform/draw_context.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

#include "platform/raster_flood.h"
#include "platform/raster_lines.h"
#include "platform/raster_polygon.h"
#include "platform/raster_target.h"

namespace kestrando {

namespace {

// Pixels marked for one shape, so that each is drawn once.
enum : uint8_t { Empty = 0, Interior = 1, Gap = 2, Ink = 3 };

class TCoverage {
public:
    explicit TCoverage(const TRect& area)
        : FArea(area), FCells(size_t(std::max(area.Width(), 0)) * size_t(std::max(area.Height(), 0)), Empty)
    {
    }

    const TRect& Area() const { return FArea; }

    void Mark(int x, int y, uint8_t mark)
    {
        if (!FArea.Contains(x, y))
            return;
        uint8_t& cell = At(x, y);
        cell = std::max(cell, mark);
    }

    void MarkSpan(int y, int x0, int x1, uint8_t mark)
    {
        for (int x = std::max(x0, FArea.Left); x < std::min(x1, FArea.Right); ++x)
            Mark(x, y, mark);
    }

    // Runs of equal marks, row by row.
    template <class F> void ForEachRun(F&& run) const
    {
        for (int y = FArea.Top; y < FArea.Bottom; ++y) {
            int x = FArea.Left;
            while (x < FArea.Right) {
                const uint8_t mark = FCells[Index(x, y)];
                int end = x + 1;
                while (end < FArea.Right && FCells[Index(end, y)] == mark)
                    ++end;
                if (mark != Empty)
                    run(y, x, end, mark);
                x = end;
            }
        }
    }

private:
    size_t Index(int x, int y) const { return size_t(y - FArea.Top) * size_t(FArea.Width()) + size_t(x - FArea.Left); }
    uint8_t& At(int x, int y) { return FCells[Index(x, y)]; }

    TRect FArea;
    std::vector<uint8_t> FCells;
};

TRect BoundsOf(std::span<const TPoint> points, TPoint origin, int margin, const TRect& clip)
{
    int64_t left = std::numeric_limits<int64_t>::max(), top = left;
    int64_t right = std::numeric_limits<int64_t>::min(), bottom = right;
    for (const TPoint& p : points) {
        left = std::min<int64_t>(left, int64_t(p.X) - origin.X);
        right = std::max<int64_t>(right, int64_t(p.X) - origin.X);
        top = std::min<int64_t>(top, int64_t(p.Y) - origin.Y);
        bottom = std::max<int64_t>(bottom, int64_t(p.Y) - origin.Y);
    }
    auto clampTo = [](int64_t v, int lo, int hi) { return int(std::clamp<int64_t>(v, lo, hi)); };
    return TRect{clampTo(left - margin, clip.Left, clip.Right), clampTo(top - margin, clip.Top, clip.Bottom),
                 clampTo(right + margin + 1, clip.Left, clip.Right),
                 clampTo(bottom + margin + 1, clip.Top, clip.Bottom)}
        .Intersected(clip);
}

// The columns of row y that lie inside the ellipse inscribed in box.
bool EllipseRow(const TRect& box, int y, int& x0, int& x1)
{
    if (box.IsEmpty())
        return false;
    const double a = box.Width() / 2.0, b = box.Height() / 2.0;
    const double cx = box.Left + a, cy = box.Top + b;
    const double v = (y + 0.5 - cy) / b;
    if (std::abs(v) > 1)
        return false;
    const double half = a * std::sqrt(1 - v * v);
    x0 = int(std::ceil(cx - half - 0.5));
    x1 = int(std::floor(cx + half - 0.5)) + 1;
    return x0 < x1;
}

// The outer and inner edge of a frame drawn with pen around box.
void FrameEdges(const TPen& pen, const TRect& box, TRect& outer, TRect& inner)
{
    const int w = pen.Style == TPenStyle::Null ? 0 : std::max(pen.Width, 1);
    outer = box;
    if (w > 1 && pen.Style != TPenStyle::InsideFrame)
        outer = {box.Left - w / 2, box.Top - w / 2, box.Right + (w - 1) / 2, box.Bottom + (w - 1) / 2};
    inner = {outer.Left + w, outer.Top + w, outer.Right - w, outer.Bottom - w};
}

// Paints with the context's pen, brush and colours on its target.
class TContextPainter {
public:
    explicit TContextPainter(const TDrawContext& dc)
        : FDc(dc), FTarget(*dc.Target(), dc.DeviceClip()), FInk(FTarget.DevicePixel(dc.Pen().Colour)),
          FBack(FTarget.DevicePixel(dc.BackgroundColour())), FOpaque(dc.BackgroundMode() == TBackgroundMode::Opaque)
    {
    }

    TPixelTarget& Target() { return FTarget; }

    void BrushSpan(const TBrush& brush, TMix mix, int y, int x0, int x1)
    {
        x0 = std::max(x0, FTarget.Clip().Left);
        x1 = std::min(x1, FTarget.Clip().Right);
        if (y < FTarget.Clip().Top || y >= FTarget.Clip().Bottom || x0 >= x1)
            return;
        switch (brush.Kind) {
        case TBrushKind::Null:
            return;
        case TBrushKind::Solid:
            FTarget.PutSpan(y, x0, x1, FTarget.DevicePixel(brush.Colour), mix);
            return;
        case TBrushKind::Hatch: {
            const uint32_t fore = FTarget.DevicePixel(brush.Colour);
            const int py = y + FDc.Origin().Y;
            for (int x = x0; x < x1; ++x) {
                if (HatchBit(brush.Hatch, x + FDc.Origin().X, py))
                    FTarget.Put(x, y, fore, mix);
                else if (FOpaque)
                    FTarget.Put(x, y, FBack, mix);
            }
            return;
        }
        }
    }

    // Marks a width-1 line's pixels: ink where the style is on, gap where it
    // is off and gaps are painted. Returns the pixel count of the line.
    template <class Mark>
    int64_t StyledLine(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int64_t styleStart, Mark&& mark)
    {
        // One reference captured, so that the std::function holds it without allocating.
        struct TWalk {
            TPenStyle Style;
            int64_t StyleStart;
            bool Opaque;
            Mark& MarkPixel;
        } walk{FDc.Pen().Style, styleStart, FOpaque, mark};
        ForEachLinePixel(x1, y1, x2, y2, FTarget.Clip(), [&walk](int x, int y, int64_t i) {
            if (PenStyleOn(walk.Style, walk.StyleStart + i))
                walk.MarkPixel(x, y, Ink);
            else if (walk.Opaque)
                walk.MarkPixel(x, y, Gap);
        });
        return std::max(std::llabs(x2 - x1), std::llabs(y2 - y1));
    }

    void PaintRun(int y, int x0, int x1, uint8_t mark)
    {
        switch (mark) {
        case Interior:
            BrushSpan(FDc.Brush(), FDc.Mix(), y, x0, x1);
            break;
        case Gap:
            FTarget.PutSpan(y, x0, x1, FBack, FDc.Mix());
            break;
        case Ink:
            FTarget.PutSpan(y, x0, x1, FInk, FDc.Mix());
            break;
        }
    }

    // The outline of a polyline into coverage.
    void MarkOutline(std::span<const TPoint> points, TCoverage& coverage)
    {
        const TPen& pen = FDc.Pen();
        if (pen.Style == TPenStyle::Null)
            return;
        const TPoint o = FDc.Origin();
        int64_t styleAt = 0;
        for (size_t i = 0; i + 1 < points.size(); ++i) {
            const int64_t x1 = int64_t(points[i].X) - o.X, y1 = int64_t(points[i].Y) - o.Y;
            const int64_t x2 = int64_t(points[i + 1].X) - o.X, y2 = int64_t(points[i + 1].Y) - o.Y;
            if (pen.Width <= 1) {
                styleAt +=
                    StyledLine(x1, y1, x2, y2, styleAt, [&](int x, int y, uint8_t m) { coverage.Mark(x, y, m); });
            } else if (x1 != x2 || y1 != y2) {
                ForEachCapsuleSpan(x1, y1, x2, y2, pen.Width, coverage.Area(),
                                   [&](int y, int a, int b) { coverage.MarkSpan(y, a, b, Ink); });
            }
        }
    }

    void Paint(const TCoverage& coverage)
    {
        coverage.ForEachRun([&](int y, int x0, int x1, uint8_t mark) { PaintRun(y, x0, x1, mark); });
    }

    uint32_t InkPixel() const { return FInk; }
    uint32_t BackPixel() const { return FBack; }

private:
    const TDrawContext& FDc;
    TPixelTarget FTarget;
    uint32_t FInk;
    uint32_t FBack;
    bool FOpaque;
};

}  // namespace

TDrawContext::TDrawContext() : FFont(TFont::System()) { }

TDrawContext::TDrawContext(QImage* target) : FTarget(target), FFont(TFont::System()) { }

TRect TDrawContext::DeviceClip() const
{
    if (!FTarget)
        return {};
    const TRect bounds{0, 0, FTarget->width(), FTarget->height()};
    if (!FClip)
        return bounds;
    return FClip->Shifted(-FOrigin.X, -FOrigin.Y).Intersected(bounds);
}

void TDrawContext::LineTo(int x, int y)
{
    const TPoint from = FPosition;
    FPosition = {x, y};
    if (!FTarget || FPen.Style == TPenStyle::Null || from == FPosition)
        return;
    TContextPainter painter(*this);
    const int64_t x1 = int64_t(from.X) - FOrigin.X, y1 = int64_t(from.Y) - FOrigin.Y;
    const int64_t x2 = int64_t(x) - FOrigin.X, y2 = int64_t(y) - FOrigin.Y;
    if (FPen.Width <= 1) {
        const uint32_t ink = painter.InkPixel(), back = painter.BackPixel();
        painter.StyledLine(x1, y1, x2, y2, 0, [&](int px, int py, uint8_t mark) {
            painter.Target().Put(px, py, mark == Ink ? ink : back, FMix);
        });
    } else {
        ForEachCapsuleSpan(x1, y1, x2, y2, FPen.Width, painter.Target().Clip(),
                           [&](int py, int a, int b) { painter.Target().PutSpan(py, a, b, painter.InkPixel(), FMix); });
    }
}

void TDrawContext::Polyline(std::span<const TPoint> points)
{
    if (points.empty())
        return;
    FPosition = points.back();
    if (!FTarget || points.size() < 2)
        return;
    TContextPainter painter(*this);
    TCoverage coverage(BoundsOf(points, FOrigin, FPen.Width, painter.Target().Clip()));
    painter.MarkOutline(points, coverage);
    painter.Paint(coverage);
}

void TDrawContext::Polygon(std::span<const TPoint> points)
{
    if (!FTarget || points.size() < 2)
        return;
    TContextPainter painter(*this);
    TCoverage coverage(BoundsOf(points, FOrigin, FPen.Width, painter.Target().Clip()));
    std::vector<TPoint> closed(points.begin(), points.end());
    closed.push_back(points.front());
    painter.MarkOutline(closed, coverage);
    std::vector<TRealPoint> corners;
    corners.reserve(points.size());
    for (const TPoint& p : points)
        corners.push_back({double(p.X) - FOrigin.X, double(p.Y) - FOrigin.Y});
    ForEachPolygonSpan(corners, coverage.Area(),
                       [&](int y, int x0, int x1) { coverage.MarkSpan(y, x0, x1, Interior); });
    painter.Paint(coverage);
}

void TDrawContext::Rectangle(const TRect& box)
{
    if (!FTarget)
        return;
    TRect outer, inner;
    FrameEdges(FPen, box.Shifted(-FOrigin.X, -FOrigin.Y), outer, inner);
    TContextPainter painter(*this);
    TCoverage coverage(outer.Intersected(painter.Target().Clip()));
    for (int y = coverage.Area().Top; y < coverage.Area().Bottom; ++y) {
        const bool innerRow = y >= inner.Top && y < inner.Bottom && !inner.IsEmpty();
        if (innerRow) {
            coverage.MarkSpan(y, outer.Left, inner.Left, Ink);
            coverage.MarkSpan(y, inner.Left, inner.Right, Interior);
            coverage.MarkSpan(y, inner.Right, outer.Right, Ink);
        } else {
            coverage.MarkSpan(y, outer.Left, outer.Right, Ink);
        }
    }
    painter.Paint(coverage);
}

void TDrawContext::Ellipse(const TRect& box)
{
    if (!FTarget)
        return;
    TRect outer, inner;
    FrameEdges(FPen, box.Shifted(-FOrigin.X, -FOrigin.Y), outer, inner);
    TContextPainter painter(*this);
    TCoverage coverage(outer.Intersected(painter.Target().Clip()));
    for (int y = coverage.Area().Top; y < coverage.Area().Bottom; ++y) {
        int o0, o1, i0, i1;
        if (!EllipseRow(outer, y, o0, o1))
            continue;
        if (EllipseRow(inner, y, i0, i1)) {
            coverage.MarkSpan(y, o0, i0, Ink);
            coverage.MarkSpan(y, i0, i1, Interior);
            coverage.MarkSpan(y, i1, o1, Ink);
        } else {
            coverage.MarkSpan(y, o0, o1, Ink);
        }
    }
    painter.Paint(coverage);
}

void TDrawContext::FillRect(const TRect& box, const TBrush& brush)
{
    if (!FTarget)
        return;
    TContextPainter painter(*this);
    const TRect area = box.Shifted(-FOrigin.X, -FOrigin.Y).Intersected(painter.Target().Clip());
    for (int y = area.Top; y < area.Bottom; ++y)
        painter.BrushSpan(brush, TMix::Copy, y, area.Left, area.Right);
}

TColourValue TDrawContext::GetPixel(int x, int y) const
{
    const int dx = x - FOrigin.X, dy = y - FOrigin.Y;
    if (!DeviceClip().Contains(dx, dy))
        return InvalidColour;
    const TPixelTarget target(*FTarget, DeviceClip());
    return ColourOfDevicePixel(target.Get(dx, dy), target.IsMono());
}

void TDrawContext::SetPixel(int x, int y, TColourValue colour)
{
    if (!FTarget)
        return;
    TPixelTarget target(*FTarget, DeviceClip());
    target.PutClipped(x - FOrigin.X, y - FOrigin.Y, target.DevicePixel(colour), TMix::Copy);
}

void TDrawContext::TextOut(int x, int y, std::string_view text)
{
    const TPoint at = FTextAlign.UpdatePosition ? FPosition : TPoint{x, y};
    const TTextExtent extent = FFont.Extent(text);
    const double angle = FFont.Request().Escapement / 10.0 * M_PI / 180.0;
    const double c = std::cos(angle), s = std::sin(angle);
    if (FTextAlign.UpdatePosition)
        FPosition = {at.X + int(std::lround(extent.Width * c)), at.Y - int(std::lround(extent.Width * s))};
    if (!FTarget || text.empty())
        return;

    const int rx = at.X - FOrigin.X, ry = at.Y - FOrigin.Y;
    const double top = FTextAlign.Baseline ? -FFont.Metrics().Ascent : 0;
    const double bottom = top + extent.Height;
    std::vector<TRealPoint> box;
    for (auto [lx, ly] : {std::pair{0.0, top}, std::pair{double(extent.Width), top},
                          std::pair{double(extent.Width), bottom}, std::pair{0.0, bottom}})
        box.push_back({rx + lx * c + ly * s, ry - lx * s + ly * c});
    double minX = box[0].X, maxX = minX, minY = box[0].Y, maxY = minY;
    for (const TRealPoint& p : box) {
        minX = std::min(minX, p.X);
        maxX = std::max(maxX, p.X);
        minY = std::min(minY, p.Y);
        maxY = std::max(maxY, p.Y);
    }
    const TRect clip = DeviceClip();
    auto bounded = [](double v, int lo, int hi) { return int(std::clamp<double>(v, lo, hi)); };
    const TRect area =
        TRect{bounded(std::floor(minX), clip.Left, clip.Right), bounded(std::floor(minY), clip.Top, clip.Bottom),
              bounded(std::ceil(maxX) + 1, clip.Left, clip.Right), bounded(std::ceil(maxY) + 1, clip.Top, clip.Bottom)};
    if (area.IsEmpty())
        return;

    TPixelTarget target(*FTarget, clip);
    TCoverage coverage(area);
    ForEachPolygonSpan(box, area, [&](int py, int x0, int x1) { coverage.MarkSpan(py, x0, x1, Interior); });
    if (FBackgroundMode == TBackgroundMode::Opaque) {
        const uint32_t back = target.DevicePixel(FBackgroundColour);
        coverage.ForEachRun([&](int py, int x0, int x1, uint8_t) { target.PutSpan(py, x0, x1, back, TMix::Copy); });
    }
    const QImage mask = FFont.RenderMask(text, rx, ry, FTextAlign.Baseline, area);
    const uint32_t ink = target.DevicePixel(FTextColour);
    coverage.ForEachRun([&](int py, int x0, int x1, uint8_t) {
        const uchar* row = mask.constScanLine(py - area.Top);
        for (int px = x0; px < x1; ++px)
            if (row[px - area.Left])
                target.Put(px, py, ink, TMix::Copy);
    });
}

bool TDrawContext::FloodFill(int x, int y, TColourValue colour, TFloodMode mode)
{
    if (!FTarget)
        return false;
    TContextPainter painter(*this);
    const std::vector<TSpan> region =
        FloodRegion(painter.Target(), x - FOrigin.X, y - FOrigin.Y, painter.Target().DevicePixel(colour), mode);
    for (const TSpan& s : region)
        painter.BrushSpan(FBrush, FMix, s.Y, s.X0, s.X1);
    return !region.empty();
}

}  // namespace kestrando

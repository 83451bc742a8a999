/*
 * Fills a polygon row by row: each pixel row is cut by the horizontal through its pixel centres,
 * the edge crossings are sorted, and the stretches between successive pairs go to span.
 */
#include "platform/raster_polygon.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace kestrando {

void ForEachPolygonSpan(std::span<const TRealPoint> points, const TRect& clip,
                        const std::function<void(int y, int x0, int x1)>& span)
{
    if (points.size() < 3 || clip.IsEmpty())
        return;
    double minY = points[0].Y, maxY = points[0].Y;
    for (const TRealPoint& p : points) {
        minY = std::min(minY, p.Y);
        maxY = std::max(maxY, p.Y);
    }
    // The range may be a row too wide at either end; such a row finds no crossings and reports
    // nothing.
    const int top = int(std::max<double>(clip.Top, std::floor(minY - 0.5)));
    const int bottom = int(std::min<double>(clip.Bottom, std::ceil(maxY + 0.5)));
    std::vector<double> crossings;
    for (int y = top; y < bottom; ++y) {
        const double sy = y + 0.5;
        crossings.clear();
        for (size_t i = 0; i < points.size(); ++i) {
            const TRealPoint& a = points[i];
            const TRealPoint& b = points[(i + 1) % points.size()];
            // Each edge owns its smaller-Y end but not its larger one, so a corner where the
            // outline passes through a row counts once. Horizontal edges never match, which keeps
            // the division below from dividing by zero.
            if ((a.Y <= sy && sy < b.Y) || (b.Y <= sy && sy < a.Y))
                crossings.push_back(a.X + (sy - a.Y) * (b.X - a.X) / (b.Y - a.Y));
        }
        std::sort(crossings.begin(), crossings.end());
        for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
            // Pixels with crossing[i] <= x + 0.5 < crossing[i + 1].
            const double x0 = std::max<double>(clip.Left, std::ceil(crossings[i] - 0.5));
            // Crossings at 1.5 and 4.5 give columns 1 to 3.
            const double x1 = std::min<double>(clip.Right, std::ceil(crossings[i + 1] - 0.5));
            if (x0 < x1)
                span(y, int(x0), int(x1));
        }
    }
}

}  // namespace kestrando

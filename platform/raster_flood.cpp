/*
 * Collects the region as horizontal spans and only reads the target. A stack of seed pixels drives
 * the search: a seed grows into the widest unvisited run of its row, and the open runs touching it
 * above and below supply further seeds. The visited flags keep spans from overlapping and make the
 * loop end.
 */
#include "platform/raster_flood.h"

#include <utility>

namespace kestrando {

std::vector<TSpan> FloodRegion(const TPixelTarget& target, int x, int y, uint32_t pixel, TFloodMode mode)
{
    std::vector<TSpan> spans;
    const TRect& clip = target.Clip();
    if (!clip.Contains(x, y))
        return spans;
    // The top byte is ignored on both sides of the comparison.
    const uint32_t key = pixel & 0xFFFFFF;
    auto inside = [&](int px, int py) {
        const bool same = (target.Get(px, py) & 0xFFFFFF) == key;
        return mode == TFloodMode::Surface ? same : !same;
    };
    if (!inside(x, y))
        return spans;

    const size_t width = size_t(clip.Width());
    std::vector<bool> seen(width * size_t(clip.Height()), false);
    auto visited = [&](int px, int py) { return seen[size_t(py - clip.Top) * width + size_t(px - clip.Left)]; };
    std::vector<std::pair<int, int>> seeds{{x, y}};
    while (!seeds.empty()) {
        auto [sx, sy] = seeds.back();
        seeds.pop_back();
        // Another seed's run may have covered this pixel after it was pushed.
        if (visited(sx, sy) || !inside(sx, sy))
            continue;
        int x0 = sx, x1 = sx + 1;
        while (x0 > clip.Left && !visited(x0 - 1, sy) && inside(x0 - 1, sy))
            --x0;
        while (x1 < clip.Right && !visited(x1, sy) && inside(x1, sy))
            ++x1;
        const size_t row = size_t(sy - clip.Top) * width;
        for (int px = x0; px < x1; ++px)
            seen[row + size_t(px - clip.Left)] = true;
        spans.push_back({sy, x0, x1});
        for (int ny : {sy - 1, sy + 1}) {
            if (ny < clip.Top || ny >= clip.Bottom)
                continue;
            bool inRun = false;
            for (int px = x0; px < x1; ++px) {
                const bool open = !visited(px, ny) && inside(px, ny);
                // One seed per open run is enough, since it grows to both sides when taken.
                if (open && !inRun)
                    seeds.emplace_back(px, ny);
                inRun = open;
            }
        }
    }
    return spans;
}

}  // namespace kestrando

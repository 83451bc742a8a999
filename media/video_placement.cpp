/*
 * Turns a placement list into the rectangle of a video window. VideoPlacement splits the list into
 * items, reads a first corner, then takes the second corner from the framed size, another pair or
 * a width and height. TPlacementReader checks and converts the pairs and keeps the whole list for
 * error reports. Points are moved to window coordinates before they are clamped to the area, and
 * failures are passed on through ErrorCode with an empty rectangle.
 */
#include "media/video_placement.h"

#include <algorithm>
#include <array>

#include "graphics/graph_window.h"
#include "graphics/world_extents.h"
#include "interpreter/base/error_codes.h"
#include "interpreter/base/error_state.h"
#include "interpreter/heap/objects.h"
#include "interpreter/values/typed_inputs.h"
#include "interpreter/values/value_predicates.h"
#include "platform/system_metrics.h"

namespace kestrando {

namespace {

constexpr int32_t CoordinateLimit = 10000;
constexpr int CxScreen = 0;
constexpr int CyScreen = 1;

struct TArea {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
};

// The items of a list, at most max of them; false when there are more.
bool Items(TValue list, std::size_t max, std::vector<TValue>& items)
{
    for (TValue rest = list; HasFirstItem(rest); rest = Cell(rest).Rest) {
        // Stops at the first item too many, leaving max items in the vector.
        if (items.size() == max)
            return false;
        items.push_back(TValue(Cell(rest).First));
    }
    return true;
}

class TPlacementReader {
public:
    TPlacementReader(TValue placement, bool child) : placement_(placement), child_(child) { }

    // Keeps an error that is already set, so callers may call it after a failed ListPair without
    // hiding the more exact error from Pair.
    void Fail() const
    {
        if (ErrorCode == 0) {
            ErrorCode = WrongListForm;
            ErrorDatum = placement_;
        }
    }

    // A coordinate pair from two values.
    bool Pair(TValue x, TValue y, int& px, int& py) const
    {
        px = ValueToIntegerInRange(x, -CoordinateLimit, CoordinateLimit);
        py = ValueToIntegerInRange(y, -CoordinateLimit, CoordinateLimit);
        return ErrorCode == 0;
    }

    // A pair held as a list of exactly two items.
    bool ListPair(TValue list, int& px, int& py) const
    {
        std::vector<TValue> items;
        if (!Items(list, 2, items) || items.size() != 2) {
            Fail();
            return false;
        }
        return Pair(items[0], items[1], px, py);
    }

    // Turtle y grows upwards from the page origin, window y downwards. With the origin at 500 500
    // and the scroll at 100 50, the point 10 20 becomes 10 + 500 - 100 = 410 and 500 - 20 - 50 =
    // 430. Screen placements stay as they are.
    void ToWindow(int& x, int& y) const
    {
        if (!child_)
            return;
        const TGraphWindow* window = CurrentGraphWindow();
        const TPoint scroll = window ? window->ScrollOrigin() : TPoint{};
        x = x + PageOrigin.X - scroll.X;
        y = PageOrigin.Y - y - scroll.Y;
    }

private:
    TValue placement_;
    bool child_;
};

// std::clamp needs a lower limit not above the upper one; std::max ensures this, and an inverted
// area shrinks to its left or top edge.
void Clamp(const TArea& area, int& x, int& y)
{
    x = std::clamp(x, area.Left, std::max(area.Left, area.Right));
    y = std::clamp(y, area.Top, std::max(area.Top, area.Bottom));
}

}  // namespace

QRect VideoPlacement(TValue placement, bool child, QSize framed)
{
    if (CheckList(placement))
        return {};
    const TArea area = child ? TArea{DrawingArea.Left, DrawingArea.Top, DrawingArea.Right, DrawingArea.Bottom}
                             : TArea{0, 0, SystemMetric(CxScreen), SystemMetric(CyScreen)};
    std::vector<TValue> items;
    // With this limit Items cannot fail, so its answer is not needed.
    Items(placement, SIZE_MAX, items);
    if (items.empty())
        return QRect(area.Left, area.Top, area.Right - area.Left, area.Bottom - area.Top);

    const TPlacementReader reader(placement, child);
    int x = 0;
    int y = 0;
    std::size_t next = 0;
    if (IsList(items[0]) && HasFirstItem(items[0])) {
        if (!reader.ListPair(items[0], x, y))
            return {};
        next = 1;
    } else {
        if (items.size() < 2) {
            reader.Fail();
            return {};
        }
        if (!reader.Pair(items[0], items[1], x, y))
            return {};
        next = 2;
    }
    // The corner is clamped before any size is added, so a width or height counts from the clamped
    // corner.
    reader.ToWindow(x, y);
    Clamp(area, x, y);

    int x2 = 0;
    int y2 = 0;
    // Only a corner was given. The framed size is kept whole here, even where it reaches past the
    // area.
    if (next == items.size()) {
        x2 = x + framed.width();
        y2 = y + framed.height();
    } else if (IsList(items[next])) {
        if (next + 1 != items.size() || !reader.ListPair(items[next], x2, y2)) {
            reader.Fail();
            return {};
        }
        reader.ToWindow(x2, y2);
        Clamp(area, x2, y2);
    } else {
        int w = 0;
        int h = 0;
        if (next + 2 != items.size()) {
            reader.Fail();
            return {};
        }
        if (!reader.Pair(items[next], items[next + 1], w, h))
            return {};
        if (w == 0 || h == 0) {
            reader.Fail();
            return {};
        }
        // The size counts both end pixels: from x = 200 a width of 100 ends at 299, and a width of
        // -100 at 101. Zero has no such end and was refused above.
        x2 = w > 0 ? x + w - 1 : x + w + 1;
        y2 = h > 0 ? y + h - 1 : y + h + 1;
        Clamp(area, x2, y2);
    }
    // A negative size or a second corner to the left or above leaves the corners reversed; sorting
    // them keeps width and height from going negative.
    if (x > x2)
        std::swap(x, x2);
    if (y > y2)
        std::swap(y, y2);
    return QRect(x, y, x2 - x, y2 - y);
}

}  // namespace kestrando

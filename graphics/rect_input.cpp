/*
 * Converts a list into an inclusive pixel rectangle inside the drawing area. ParseRectInput reads
 * a first point, then chooses the opposite corner by how many items remain, and finally sorts and
 * clamps both corners. The readers report failure by their result, and a number out of range also
 * leaves ErrorCode set, so the shape error is raised only when no other error is pending.
 */
#include "graphics/rect_input.h"

#include <algorithm>
#include <vector>

#include "graphics/world_extents.h"
#include "interpreter/base/error_state.h"
#include "interpreter/heap/objects.h"
#include "interpreter/values/list_building.h"
#include "interpreter/values/typed_inputs.h"
#include "interpreter/values/value_predicates.h"

namespace kestrando {

namespace {

constexpr uint16_t BadRectangle = 3074;
constexpr int32_t CoordinateLimit = 10000;

// Reads numbers into out; false when an item is a list or on a range error.
bool ReadNumbers(const std::vector<TValue>& items, size_t from, size_t count, int32_t* out)
{
    for (size_t i = 0; i < count; ++i) {
        if (IsList(items[from + i]))
            return false;
        out[i] = ValueToIntegerInRange(items[from + i], -CoordinateLimit, CoordinateLimit);
        if (ErrorCode != 0)
            return false;
    }
    return true;
}

// Two numbers, or a list of exactly two numbers, at items[from]; the number
// of items taken, 0 on failure.
size_t ReadPoint(const std::vector<TValue>& items, size_t from, int32_t (&point)[2])
{
    // The count returned lets the caller find the next item: [[10 20] 30 40] takes 1 and [10 20 30
    // 40] takes 2, and both leave two items.
    if (from >= items.size())
        return 0;
    if (IsList(items[from])) {
        const std::vector<TValue> inner = ListItems(items[from]);
        return inner.size() == 2 && ReadNumbers(inner, 0, 2, point) ? 1 : 0;
    }
    return from + 2 <= items.size() && ReadNumbers(items, from, 2, point) ? 2 : 0;
}

// std::clamp needs a low bound no higher than the high one; the max stops the upper bound from
// going below 0.
int ClampX(int64_t x) { return int(std::clamp<int64_t>(x, DrawingArea.Left, std::max(0, DrawingArea.Right))); }
int ClampY(int64_t y) { return int(std::clamp<int64_t>(y, DrawingArea.Top, std::max(0, DrawingArea.Bottom))); }

}  // namespace

bool ParseRectInput(TValue value, TPictureRect& rect)
{
    if (CheckList(value))
        return false;
    const std::vector<TValue> items = ListItems(value);
    if (items.empty()) {
        rect = {DrawingArea.Left, DrawingArea.Top, DrawingArea.Right, DrawingArea.Bottom};
        return true;
    }
    auto fail = [value] {
        if (ErrorCode == 0) {
            SetError(BadRectangle, value);
        }
        return false;
    };
    int32_t first[2] = {0, 0};
    const size_t taken = ReadPoint(items, 0, first);
    if (taken == 0)
        return fail();
    // World y grows upwards and picture y downwards, so y is subtracted.
    const int64_t x1 = int64_t(PageOrigin.X) + first[0], y1 = int64_t(PageOrigin.Y) - first[1];
    int64_t x2 = DrawingArea.Right, y2 = DrawingArea.Bottom;
    const size_t rest = items.size() - taken;
    if (rest == 1) {
        int32_t second[2] = {0, 0};
        // A lone bare number fails here, because ReadPoint needs two of them.
        if (ReadPoint(items, taken, second) != 1)
            return fail();
        x2 = int64_t(PageOrigin.X) + second[0];
        y2 = int64_t(PageOrigin.Y) - second[1];
    } else if (rest == 2) {
        int32_t size[2] = {0, 0};
        if (!ReadNumbers(items, taken, 2, size) || size[0] == 0 || size[1] == 0)
            return fail();
        // The start pixel counts towards the size: from x1 = 100 a width of 20 ends at 119 and a
        // width of -20 at 81. A positive height runs down the picture.
        x2 = x1 + size[0] + (size[0] > 0 ? -1 : 1);
        y2 = y1 + size[1] + (size[1] > 0 ? -1 : 1);
    } else if (rest != 0) {
        return fail();
    }
    rect = {ClampX(std::min(x1, x2)), ClampY(std::min(y1, y2)), ClampX(std::max(x1, x2)), ClampY(std::max(y1, y2))};
    return true;
}

}  // namespace kestrando

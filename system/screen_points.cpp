/*
 * Converts turtle points to screen points, for reporting them and for moving the mouse cursor.
 * Both entry points read their list with ReadPoint and pass the result through ScreenPointOf,
 * which adds the page origin, the window's place and its scroll offset. The sums stay in 64 bits
 * until Clamped narrows them for an atom or for the cursor.
 */
#include "system/screen_points.h"

#include <QCursor>
#include <QPoint>

#include <algorithm>
#include <cstdint>
#include <limits>

#include "graphics/graph_window.h"
#include "graphics/world_extents.h"
#include "interpreter/base/error_state.h"
#include "interpreter/heap/objects.h"
#include "interpreter/heap/roots.h"
#include "interpreter/values/list_building.h"
#include "interpreter/values/number_arithmetic.h"
#include "interpreter/values/number_atoms.h"
#include "interpreter/values/typed_inputs.h"
#include "interpreter/values/value_predicates.h"

namespace kestrando {

namespace {

struct TScreenPoint {
    int64_t X = 0;
    int64_t Y = 0;
};

// Saturates instead of wrapping: 3000000000 becomes 2147483647.
int32_t Clamped(int64_t n)
{
    return int32_t(std::clamp<int64_t>(n, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// Picture point less the scroll origin is a client point of the graphics window.
TScreenPoint ScreenPointOf(int64_t x, int64_t y)
{
    // Turtle y grows upwards and picture y downwards, hence the minus. With PageOrigin (400, 300),
    // turtle point (10, 20) gives (410, 280).
    TScreenPoint point{PageOrigin.X + x, PageOrigin.Y - y};
    if (const TGraphWindow* window = CurrentGraphWindow()) {
        const TPoint scroll = window->ScrollOrigin();
        const QPoint client = window->mapToGlobal(QPoint(0, 0));
        point.X += client.x() - scroll.X;
        point.Y += client.y() - scroll.Y;
    }
    return point;
}

// The turtle point of a list of two numbers, reals truncated; false on error.
bool ReadPoint(TValue list, int64_t& x, int64_t& y)
{
    TNumberBuffer nx;
    TNumberBuffer ny;
    // A true result means failure here, with x and y left untouched.
    if (PairToNumbers(list, nx, ny))
        return false;
    x = NumberToLongint(nx);
    y = NumberToLongint(ny);
    if (ErrorCode != 0) {
        ErrorDatum = list;
        return false;
    }
    return true;
}

}  // namespace

TValue windowspos(TValue point)
{
    // These defaults cancel PageOrigin in ScreenPointOf, giving picture point (0, 0), the top left
    // corner.
    int64_t x = -int64_t(PageOrigin.X);
    int64_t y = PageOrigin.Y;
    if (!IsEmptyList(point) && !ReadPoint(point, x, y))
        return EmptyList;
    const TScreenPoint screen = ScreenPointOf(x, y);
    // The list is built from its tail, with roots holding each part while the next one is
    // allocated.
    LocalRoot sy = LongintToAtom(Clamped(screen.Y));
    LocalRoot rest = Cons(0, sy, EmptyList);
    LocalRoot sx = LongintToAtom(Clamped(screen.X));
    return Cons(0, sx, rest);
}

void setmousepos(TValue point)
{
    int64_t x = 0;
    int64_t y = 0;
    if (!ReadPoint(point, x, y))
        return;
    const TScreenPoint screen = ScreenPointOf(x, y);
    QCursor::setPos(Clamped(screen.X), Clamped(screen.Y));
}

}  // namespace kestrando

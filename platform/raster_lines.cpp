/*
 * Enumerates the pixels of thin lines and the row spans of thick ones through callbacks.
 * ForEachLinePixel picks an integer type, and WalkLine computes which steps fall inside the clip
 * before visiting them, so a distant end point costs no extra steps. The index counts from the
 * unclipped start, in the form PenStyleOn takes, so dashes keep their phase under clipping.
 * ForEachCapsuleSpan works in doubles and reports at most one span per row.
 */
#include "platform/raster_lines.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kestrando {

namespace {

__extension__ using Wide = __int128;

constexpr int64_t Never = std::numeric_limits<int64_t>::max();

// Period and on-runs of the dashed styles, in pixels.
struct TStylePattern {
    int Period;
    uint32_t OnBits;
};

// Runs alternate between on and off, starting with on: {3, 3} sets bits 0 to 2. The lists below
// total at most 24, which fits the 32 bits.
constexpr uint32_t Runs(std::initializer_list<int> runs)
{
    uint32_t bits = 0;
    int at = 0;
    bool on = true;
    for (int run : runs) {
        for (int i = 0; i < run; ++i, ++at)
            if (on)
                bits |= 1u << at;
        on = !on;
    }
    return bits;
}

// Indexed by the numeric value of the pen style, so the order must follow that enumeration.
constexpr TStylePattern StylePatterns[] = {
    {24, Runs({24})}, {24, Runs({18, 6})}, {6, Runs({3, 3})}, {24, Runs({9, 6, 3, 6})}, {24, Runs({9, 3, 3, 3, 3, 3})},
};

template <class T> T FloorDiv(T a, T b)
{
    // Integer division truncates towards zero, so a negative inexact quotient is lowered by one:
    // -7 / 2 gives -3, then -4.
    T q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

template <class T> T CeilDiv(T a, T b) { return -FloorDiv<T>(-a, b); }

// Minor offset of step i: floor((2 i dMinor + dMajor) / (2 dMajor)).
template <class T> T MinorAt(T i, T dMajor, T dMinor) { return FloorDiv<T>(2 * i * dMinor + dMajor, 2 * dMajor); }

// Smallest step i >= 0 whose minor offset is at least k.
template <class T> T FirstStepReaching(T k, T dMajor, T dMinor)
{
    if (k <= 0)
        return 0;
    if (dMinor == 0)
        return Never;
    // Solves 2 i dMinor + dMajor >= 2 dMajor k for i. With dMajor 5, dMinor 2 and k 1 this is
    // ceil(5 / 4) = 2: step 1 has offset floor(9 / 10) = 0, step 2 has floor(13 / 10) = 1.
    return std::max<T>(0, CeilDiv<T>(2 * dMajor * k - dMajor, 2 * dMinor));
}

// The walk of ForEachLinePixel in integers of type T, wide enough for products of two of its
// coordinate differences.
template <class T>
void WalkLine(int64_t x1, int64_t y1, int64_t x2, int64_t y2, const TRect& clip,
              const std::function<void(int x, int y, int64_t index)>& plot)
{
    const T dx = x2 - x1, dy = y2 - y1;
    const bool xMajor = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
    const T dMajor = xMajor ? (dx < 0 ? -dx : dx) : (dy < 0 ? -dy : dy);
    // A line whose ends coincide plots nothing.
    if (dMajor == 0)
        return;
    const T dMinor = xMajor ? (dy < 0 ? -dy : dy) : (dx < 0 ? -dx : dx);
    const int sMajor = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const int sMinor = (xMajor ? dy : dx) < 0 ? -1 : 1;
    const T major0 = xMajor ? x1 : y1, minor0 = xMajor ? y1 : x1;
    const T majorLo = xMajor ? clip.Left : clip.Top, majorHi = xMajor ? clip.Right : clip.Bottom;
    const T minorLo = xMajor ? clip.Top : clip.Left, minorHi = xMajor ? clip.Bottom : clip.Right;

    // Steps whose major coordinate lies in [majorLo, majorHi).
    T first, last;
    if (sMajor > 0) {
        first = majorLo - major0;
        last = majorHi - major0;
    } else {
        // Walking downwards swaps the roles of the bounds: from 10 within [3, 8), steps 3 to 7
        // visit 7 down to 3.
        first = major0 - majorHi + 1;
        last = major0 - majorLo + 1;
    }
    first = std::max<T>(first, 0);
    // Stopping before step dMajor leaves out the end point: (0, 0) to (5, 2) plots x 0 to 4 with y
    // 0, 0, 1, 1, 2.
    last = std::min<T>(last, dMajor);

    // Steps whose minor offset keeps the minor coordinate in [minorLo, minorHi).
    const T kLo = sMinor > 0 ? minorLo - minor0 : minor0 - minorHi + 1;
    const T kHi = sMinor > 0 ? minorHi - minor0 : minor0 - minorLo + 1;
    // The minor offset never decreases along the walk, so the steps inside the clip form one
    // unbroken range.
    first = std::max(first, FirstStepReaching<T>(kLo, dMajor, dMinor));
    last = std::min(last, FirstStepReaching<T>(kHi, dMajor, dMinor));
    if (first >= last)
        return;

    T m = MinorAt<T>(first, dMajor, dMinor);
    // The remainder of the offset's division, so a clipped walk starts exactly where an unclipped
    // one would be. As dMinor is at most dMajor, one subtraction per step suffices.
    T rest = 2 * first * dMinor + dMajor - 2 * dMajor * m;
    for (T i = first; i < last; ++i) {
        const int major = int(major0 + sMajor * i), minor = int(minor0 + sMinor * m);
        if (xMajor)
            plot(major, minor, int64_t(i));
        else
            plot(minor, major, int64_t(i));
        rest += 2 * dMinor;
        if (rest >= 2 * dMajor) {
            rest -= 2 * dMajor;
            ++m;
        }
    }
}

}  // namespace

bool PenStyleOn(TPenStyle style, int64_t index)
{
    if (style == TPenStyle::Null)
        return false;
    if (style == TPenStyle::Solid || style == TPenStyle::InsideFrame)
        return true;
    const TStylePattern& p = StylePatterns[size_t(style)];
    // A negative index would give a negative shift count; WalkLine's indexes start at 0.
    return p.OnBits >> (index % p.Period) & 1;
}

void ForEachLinePixel(int64_t x1, int64_t y1, int64_t x2, int64_t y2, const TRect& clip,
                      const std::function<void(int x, int y, int64_t index)>& plot)
{
    if (clip.IsEmpty())
        return;
    // Below 2^29 every product of the walk fits in 64 bits; the clip is of int coordinates.
    constexpr int64_t Small = int64_t(1) << 29;
    auto small = [](int64_t v) { return v > -Small && v < Small; };
    if (small(x1) && small(y1) && small(x2) && small(y2) && small(clip.Left) && small(clip.Right) && small(clip.Top) &&
        small(clip.Bottom))
        WalkLine<int64_t>(x1, y1, x2, y2, clip, plot);
    else
        WalkLine<Wide>(x1, y1, x2, y2, clip, plot);
}

void ForEachCapsuleSpan(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int width, const TRect& clip,
                        const std::function<void(int y, int x0, int x1)>& span)
{
    if (clip.IsEmpty() || width < 1)
        return;
    // An even width has no middle pixel, so the centre moves half a pixel: width 2 at x = 5
    // centres on 4.5 and covers columns 4 and 5.
    const double shift = width % 2 == 0 ? -0.5 : 0.0;
    const double ax = double(x1) + shift, ay = double(y1) + shift;
    const double bx = double(x2) + shift, by = double(y2) + shift;
    const double r = width / 2.0;
    const double dx = bx - ax, dy = by - ay;
    const double len2 = dx * dx + dy * dy, len = std::sqrt(len2);
    // Keeps pixels lying exactly on the edge inside despite rounding.
    constexpr double eps = 1e-9;

    const double top = std::max<double>(clip.Top, std::ceil(std::min(ay, by) - r - eps));
    const double bottom = std::min<double>(clip.Bottom - 1, std::floor(std::max(ay, by) + r + eps));
    for (double y = top; y <= bottom; ++y) {
        // The row starts as an empty interval that take widens. Discs and band together form a
        // convex shape, so joining their pieces bridges no gap.
        double lo = std::numeric_limits<double>::infinity(), hi = -lo;
        auto take = [&](double a, double b) {
            if (a > b)
                std::swap(a, b);
            lo = std::min(lo, a);
            hi = std::max(hi, b);
        };
        for (auto [cx, cy] : {std::pair{ax, ay}, std::pair{bx, by}}) {
            const double v = y - cy;
            if (std::abs(v) <= r + eps) {
                // Within the tolerance v can slightly exceed r, which would put a negative number
                // under the root.
                const double h = std::sqrt(std::max(0.0, r * r - v * v));
                take(cx - h, cx + h);
            }
        }
        if (len2 > 0) {
            // The band along the segment: projection within [0, len2] and
            // distance from the line at most r.
            double bLo = -std::numeric_limits<double>::infinity(), bHi = -bLo;
            bool empty = false;
            auto within = [&](double coef, double constant, double from, double to) {
                // from <= coef * (x - ax) + constant <= to
                if (coef == 0) {
                    // Without an x term the condition holds for the whole row or for none of it.
                    if (constant < from - eps || constant > to + eps)
                        empty = true;
                    return;
                }
                double a = ax + (from - constant) / coef, b = ax + (to - constant) / coef;
                // A negative coefficient reverses the two limits.
                if (a > b)
                    std::swap(a, b);
                bLo = std::max(bLo, a);
                bHi = std::min(bHi, b);
            };
            const double v = y - ay;
            within(dx, v * dy, 0, len2);
            // This cross product is the distance from the line times len, so the radius is scaled
            // by len too.
            within(dy, -v * dx, -r * len, r * len);
            if (!empty && bLo <= bHi)
                take(bLo, bHi);
        }
        if (lo > hi)
            continue;
        const double c0 = std::max<double>(clip.Left, std::ceil(lo - eps));
        // Adding 1 turns the last covered pixel into an exclusive end.
        const double c1 = std::min<double>(clip.Right, std::floor(hi + eps) + 1);
        if (c0 < c1)
            span(int(y), int(c0), int(c1));
    }
}

}  // namespace kestrando

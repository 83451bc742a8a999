/*
 * Creates and edits single image phases held as a TWork: a colour bitmap, an optional mono mask
 * and a hot spot. The operations build their result in a separate TWork and then move it into the
 * caller's, so source pixels stay intact while they are read. The editing functions return true
 * when they replaced the phase and false when there was nothing to change. Sizes asked for by the
 * caller are capped at MaxPhaseSide, and colour and mask are moved together pixel by pixel.
 */
#include <algorithm>
#include <cmath>

#include "graphics/images/image_operations.h"
#include "platform/raster_target.h"

namespace kestrando {

namespace {

constexpr long double Pi = 3.14159265358979323846264338327950288L;
// Within this many degrees of a quarter turn, RotatePhase copies pixels one to one instead of
// sampling them.
constexpr long double AngleTolerance = 0.1L;

// The clamp keeps the value inside the range of int before the cast. In the default rounding mode
// 2.5 gives 2 and 3.5 gives 4.
int RoundHalfEven(long double x) { return int(std::clamp(std::nearbyintl(x), -1e9L, 1e9L)); }

long double FoldAngle(long double degrees)
{
    if (!std::isfinite(degrees))
        return 0;
    long double a = std::fmod(degrees, 360.0L);
    if (a < 0)
        a += 360.0L;
    // A tiny negative angle plus 360 can round to exactly 360, which must count as 0 to keep the
    // result below 360.
    return a >= 360.0L ? 0 : a;
}

// The phase turned by quarters clockwise (1, 2 or 3).
TWork QuarterTurn(const TWork& work, int quarters)
{
    const int w = work.Width(), h = work.Height();
    const bool swap = quarters % 2 == 1;
    TWork result;
    result.Colour = NewColourBitmap(swap ? h : w, swap ? w : h);
    if (work.Mask)
        result.Mask = NewMonoBitmap(result.Width(), result.Height());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int tx = x, ty = y;
            // Example for a phase 3 wide and 2 high: one quarter makes it 2 wide and 3 high, and
            // the top left pixel (0, 0) goes to (1, 0), the top right corner.
            if (quarters == 1) {
                tx = h - 1 - y;
                ty = x;
            } else if (quarters == 2) {
                tx = w - 1 - x;
                ty = h - 1 - y;
            } else {
                tx = y;
                ty = w - 1 - x;
            }
            result.Pixel(tx, ty) = work.PixelAt(x, y);
            if (result.Mask)
                result.SetTransparent(tx, ty, work.Transparent(x, y));
        }
    result.HotX = work.HotX;
    result.HotY = work.HotY;
    return result;
}

}  // namespace

// The sign of a size is ignored, and a zero side gives an empty phase. x and y become the hot
// spot; they do not move any pixels.
TWork NewPhase(int x, int y, int width, int height)
{
    width = std::min(std::abs(width), MaxPhaseSide);
    height = std::min(std::abs(height), MaxPhaseSide);
    if (width == 0 || height == 0)
        return {};
    TWork work = FilledWork(width, height, false);
    work.HotX = x;
    work.HotY = y;
    return work;
}

bool ReducePhase(TWork& work)
{
    if (ImageCommandState.Right.Transparent() && !work.Mask)
        return false;
    TWork reduced = ReduceWork(work);
    // An equal pixel address means that ReduceWork handed back the same bitmap, so the phase
    // counts as unchanged.
    if (reduced.Colour.constBits() == work.Colour.constBits())
        return false;
    work = std::move(reduced);
    return true;
}

bool FlipRows(TWork& work)
{
    TWork result = work;
    const int h = work.Height();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < work.Width(); ++x) {
            result.Pixel(x, h - 1 - y) = work.PixelAt(x, y);
            if (result.Mask)
                result.SetTransparent(x, h - 1 - y, work.Transparent(x, y));
        }
    // The hot spot is mirrored with the rows: in a phase 10 high, row 2 becomes row 7.
    result.HotY = h - 1 - work.HotY;
    work = std::move(result);
    return true;
}

bool FlipColumns(TWork& work)
{
    TWork result = work;
    const int w = work.Width();
    for (int y = 0; y < work.Height(); ++y)
        for (int x = 0; x < w; ++x) {
            result.Pixel(w - 1 - x, y) = work.PixelAt(x, y);
            if (result.Mask)
                result.SetTransparent(w - 1 - x, y, work.Transparent(x, y));
        }
    result.HotX = w - 1 - work.HotX;
    work = std::move(result);
    return true;
}

// Size, hot spot and the presence of a mask survive; only the contents are replaced by the fill of
// FilledWork.
bool ClearPhase(TWork& work)
{
    TWork cleared = FilledWork(work.Width(), work.Height(), work.Mask.has_value());
    cleared.HotX = work.HotX;
    cleared.HotY = work.HotY;
    work = std::move(cleared);
    return true;
}

// Lays top over lower so that their hot spots coincide. With grow the result is enlarged to hold
// both, and an empty lower simply becomes a copy of top; without grow, whatever falls outside
// lower is cut off.
bool PutPhase(TWork& lower, const TWork& top, bool grow)
{
    if (grow && lower.IsEmpty()) {
        if (top.IsEmpty())
            return false;
        lower = top;
        return true;
    }
    if (lower.IsEmpty() || top.IsEmpty())
        return false;
    // The position of top's corner inside lower: hot spots at 10 and 4 put its left edge at column
    // 6.
    int left = lower.HotX - top.HotX, upper = lower.HotY - top.HotY;
    TWork result = lower;
    if (grow) {
        // The enlarged area starts at the smaller of both corners. With left = -3, x0 is -3 and
        // left becomes 0 after the crop, because all coordinates then count from the new corner.
        // The cap on x1 and y1 cuts at the right and bottom.
        const int x0 = std::min(0, left), y0 = std::min(0, upper);
        const int x1 = std::min(std::max(lower.Width(), left + top.Width()), x0 + MaxPhaseSide) - 1;
        const int y1 = std::min(std::max(lower.Height(), upper + top.Height()), y0 + MaxPhaseSide) - 1;
        result = CropWork(lower, x0, y0, x1, y1);
        left -= x0;
        upper -= y0;
    }
    const TRect placed = TRect{left, upper, left + top.Width(), upper + top.Height()}.Intersected(
        {0, 0, result.Width(), result.Height()});
    // Without an overlap there is nothing to copy, but a grown phase still replaces lower because
    // its area may have changed.
    if (placed.IsEmpty())
        return grow ? (lower = std::move(result), true) : false;
    const bool blend = ImageCommandState.TransparentPut && top.Mask;
    // A plain put copies transparency too, so the result needs a mask to receive it.
    if (!blend && top.Mask)
        EnsureMask(result);
    for (int y = placed.Top; y < placed.Bottom; ++y)
        for (int x = placed.Left; x < placed.Right; ++x) {
            const int sx = x - left, sy = y - upper;
            const uint32_t colour = top.PixelAt(sx, sy) & 0xFFFFFF;
            if (blend) {
                const bool clear = top.Transparent(sx, sy);
                // An opaque pixel replaces the one below. A transparent one is combined by
                // exclusive or: black leaves the lower colour as it is, and white inverts it, so
                // 0x00FF00 becomes 0xFF00FF.
                result.Pixel(x, y) = 0xFF000000u | ((clear ? result.PixelAt(x, y) & 0xFFFFFF : 0) ^ colour);
                // Opaque pixels make the result opaque here; under transparent ones the lower mask
                // keeps its state.
                if (result.Mask && !clear)
                    result.SetTransparent(x, y, false);
            } else {
                result.Pixel(x, y) = 0xFF000000u | colour;
                if (result.Mask)
                    result.SetTransparent(x, y, top.Transparent(sx, sy));
            }
        }
    lower = std::move(result);
    return true;
}

bool ResizeTo(TWork& work, int width, int height)
{
    width = std::min(std::abs(width), MaxPhaseSide);
    height = std::min(std::abs(height), MaxPhaseSide);
    // A zero side empties the phase and counts as a change, while an empty phase given a real size
    // starts as a new one.
    if (width == 0 || height == 0) {
        work = {};
        return true;
    }
    if (work.IsEmpty()) {
        work = NewPhase(0, 0, width, height);
        return true;
    }
    if (width == work.Width() && height == work.Height())
        return false;
    TWork result;
    result.Colour = NewColourBitmap(width, height);
    if (work.Mask)
        result.Mask = NewMonoBitmap(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Each target pixel takes one source pixel, without mixing colours: from width 4 to
            // width 2, column 1 reads column 2. The product is formed in 64 bits so that it cannot
            // overflow.
            const int sx = int(int64_t(x) * work.Width() / width), sy = int(int64_t(y) * work.Height() / height);
            const uint32_t colour = work.PixelAt(sx, sy);
            result.Pixel(x, y) = colour;
            if (result.Mask) {
                // Only black and white may stay transparent, the two colours that TImageColour
                // pairs with the none flag. Any other colour becomes opaque.
                const bool blackOrWhite = (colour & 0xFFFFFF) == 0 || (colour & 0xFFFFFF) == 0xFFFFFF;
                result.SetTransparent(x, y, work.Transparent(sx, sy) && blackOrWhite);
            }
        }
    // The hot spot scales with the phase: column 5 of 20 becomes 2 of 10, as 2.5 rounds to the
    // even number.
    result.HotX = RoundHalfEven(static_cast<long double>(work.HotX) * width / work.Width());
    result.HotY = RoundHalfEven(static_cast<long double>(work.HotY) * height / work.Height());
    work = std::move(result);
    return true;
}

bool ResizeByFactor(TWork& work, long double factor)
{
    if (work.IsEmpty())
        return false;
    const long double f = std::fabs(factor);
    // Large products are cut before rounding; ResizeTo then applies the real limit.
    const long double limit = 1e6L;
    return ResizeTo(work, RoundHalfEven(std::min(f * work.Width(), limit)),
                    RoundHalfEven(std::min(f * work.Height(), limit)));
}

bool CopyRectangle(TWork& work, int x, int y, int width, int height)
{
    width = std::clamp(width, -MaxPhaseSide, MaxPhaseSide);
    height = std::clamp(height, -MaxPhaseSide, MaxPhaseSide);
    if (width == 0 || height == 0) {
        work = {};
        return true;
    }
    // A negative size extends left or up from the given point and includes it: x = 10 with width
    // -4 covers columns 7 to 10.
    const int x0 = width > 0 ? x : x + width + 1, y0 = height > 0 ? y : y + height + 1;
    const int x1 = x0 + std::abs(width) - 1, y1 = y0 + std::abs(height) - 1;
    if (x0 == 0 && y0 == 0 && x1 == work.Width() - 1 && y1 == work.Height() - 1)
        return false;
    work = CropWork(work, x0, y0, x1, y1);
    return true;
}

bool RotatePhase(TWork& work, long double degrees)
{
    const long double a = FoldAngle(degrees);
    if (a < AngleTolerance || a > 360.0L - AngleTolerance)
        return false;
    TWork result;
    if (std::fabs(a - 90) <= AngleTolerance) {
        result = QuarterTurn(work, 1);
    } else if (std::fabs(a - 180) <= AngleTolerance) {
        result = QuarterTurn(work, 2);
    } else if (std::fabs(a - 270) <= AngleTolerance) {
        result = QuarterTurn(work, 3);
    } else {
        const int w = work.Width(), h = work.Height();
        // The square must hold the phase at any angle, so its side is the diagonal rounded up: 10
        // by 10 has a diagonal of about 14.14 and gives 15.
        const int s = int(std::sqrt(static_cast<long double>(w) * w + static_cast<long double>(h) * h) + 0.99L);
        result = FilledWork(s, s, work.Mask.has_value());
        // The source point moves by (cos t, -sin t) along a target row; rounded
        // half to even by the default rounding mode.
        const long double t = a * Pi / 180;
        const double c = double(std::cos(t)), sn = double(std::sin(t));
        for (int j = 0; j < s; ++j) {
            // u and v are measured from the centre of the target, with v growing upwards while
            // rows grow downwards.
            const double v = s / 2 - j;
            uint32_t* row = &result.Pixel(0, j);
            for (int i = 0; i < s; ++i) {
                const double u = i - s / 2;
                // The turn is applied backwards, from target to source, so that no target pixel is
                // left out by rounding. Those whose source lies outside the phase keep the fill of
                // FilledWork.
                const long sx = std::lrint(u * c - v * sn + w / 2);
                const long sy = std::lrint(h / 2 - (v * c + u * sn));
                if (sx < 0 || sy < 0 || sx >= w || sy >= h)
                    continue;
                row[i] = work.PixelAt(int(sx), int(sy));
                if (result.Mask)
                    result.SetTransparent(i, j, work.Transparent(int(sx), int(sy)));
            }
        }
        result.HotX = work.HotX;
        result.HotY = work.HotY;
    }
    work = ReduceWork(result);
    return true;
}

bool TiltPhase(TWork& work, long double degrees)
{
    long double a = FoldAngle(degrees);
    // The tilt is limited to 45 degrees either way, with 315 standing for -45: 100 becomes 45 and
    // 200 becomes 315.
    if (a > 45 && a < 180)
        a = 45;
    else if (a >= 180 && a < 315)
        a = 315;
    const long double tangent = std::tan(a * Pi / 180);
    const int h = work.Height();
    // The width gained by the slant: a phase 10 high tilted by 45 degrees needs 10 more columns.
    const int extra = std::abs(RoundHalfEven(h * tangent));
    if (extra == 0)
        return false;
    TWork result = FilledWork(work.Width() + extra, h, work.Mask.has_value());
    for (int y = 0; y < h; ++y) {
        // The bottom row has shift 0 and higher rows move further. For a negative tilt these
        // shifts are negative, so extra is added to bring them back inside: with height 10 at -45
        // degrees the top row moves by 1 and the bottom row by 10.
        int shift = RoundHalfEven((h - 1 - y) * tangent);
        if (tangent < 0)
            shift += extra;
        for (int x = 0; x < work.Width(); ++x) {
            const int tx = x + shift;
            if (tx < 0 || tx >= result.Width())
                continue;
            result.Pixel(tx, y) = work.PixelAt(x, y);
            if (result.Mask)
                result.SetTransparent(tx, y, work.Transparent(x, y));
        }
    }
    result.HotX = work.HotX;
    result.HotY = work.HotY;
    work = ReduceWork(result);
    return true;
}

}  // namespace kestrando

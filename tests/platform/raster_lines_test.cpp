/*
 * Checks which pixels a line covers: its direction, rounding, clipping, very large coordinates,
 * pen width and style, and the joints of a polyline. Short lines are compared with pixel lists
 * written out by hand, others with a reference that is calculated in the test or drawn unclipped
 * on a larger image. One-pixel lines include their start and leave out their end, so joined lines
 * meet without painting the joint twice. LineTo starts from the current position and moves it,
 * which is why MoveTo comes first.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>
#include <tuple>
#include <vector>

#include "platform/draw_context.h"
#include "platform/raster_lines.h"
#include "raster_test_support.h"

namespace kestrando {

namespace {

constexpr TColourValue White = Rgb(255, 255, 255);
constexpr TColourValue Black = 0;
constexpr TColourValue Red = Rgb(255, 0, 0);

// Draws one line on white and returns the pixels that differ afterwards. A pen that paints nothing
// yields an empty set, and the set cannot tell how often a pixel was painted.
TPixelSet DrawnLine(TPoint from, TPoint to, TPen pen = {}, int size = 64)
{
    QImage image = FilledImage(size, size, White);
    const QImage before = image;
    TDrawContext dc(&image);
    dc.SetPen(pen);
    dc.MoveTo(from.X, from.Y);
    dc.LineTo(to.X, to.Y);
    return ChangedPixels(before, image);
}

struct LineCase {
    int dx, dy;  // first octant: 0 <= dy <= dx
    // Pixels relative to the start, with the end left out. For {5, 2} the ideal minor values 0,
    // 0.4, 0.8, 1.2 and 1.6 round to 0, 0, 1, 1 and 2. For {4, 2} the halves 0.5 and 1.5 go up to
    // 1 and 2.
    std::vector<std::pair<int, int>> offsets;
};

// The eight mirror images of a line from the start point.
struct Octant {
    int sx, sy;
    // Makes y the major axis. It is applied before the signs, so sx and sy refer to the final x
    // and y.
    bool swap;
};
constexpr Octant Octants[] = {{1, 1, false}, {-1, 1, false}, {1, -1, false}, {-1, -1, false},
                              {1, 1, true},  {-1, 1, true},  {1, -1, true},  {-1, -1, true}};

TEST_F(RasterTest, LinesInEveryOctantRoundAwayFromTheStartAndLeaveOutTheEnd)
{
    const LineCase cases[] = {
        {5, 0, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}},
        {4, 4, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        {4, 2, {{0, 0}, {1, 1}, {2, 1}, {3, 2}}},
        {5, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},
        {3, 1, {{0, 0}, {1, 0}, {2, 1}}},
        {1, 0, {{0, 0}}},
    };
    const TPoint start{30, 30};
    for (const LineCase& c : cases) {
        for (const Octant& o : Octants) {
            // Turns a first-octant offset into an image point. Offset (1, 1) of {4, 2} with both
            // signs -1 lands on (29, 29), so a half moves away from the start in mirrored
            // directions too, instead of towards one fixed side.
            auto place = [&](int a, int b) {
                const int x = o.swap ? b : a, y = o.swap ? a : b;
                return std::pair{start.X + o.sx * x, start.Y + o.sy * y};
            };
            TPixelSet expected;
            for (auto [a, b] : c.offsets)
                expected.insert(place(a, b));
            const auto [ex, ey] = place(c.dx, c.dy);
            EXPECT_EQ(DrawnLine(start, {ex, ey}), expected)
                << "delta " << c.dx << "," << c.dy << " octant " << o.sx << "," << o.sy << "," << o.swap;
            EXPECT_FALSE(expected.count({ex, ey}));
        }
    }
}

TEST_F(RasterTest, ZeroLengthLineDrawsNothingAtAnyWidth)
{
    // Wide lines have round ends, yet a line without length must not leave a dot.
    for (int width : {1, 2, 5}) {
        EXPECT_TRUE(DrawnLine({20, 20}, {20, 20}, {TPenStyle::Solid, width, Black}).empty()) << width;
    }
}

TEST_F(RasterTest, LineToMovesTheCurrentPosition)
{
    QImage image = FilledImage(20, 20, White);
    TDrawContext dc(&image);
    dc.MoveTo(2, 3);
    dc.LineTo(9, 4);
    // The end point becomes the current position even though its pixel is not drawn; the next line
    // starts with it.
    EXPECT_EQ(dc.CurrentPosition(), (TPoint{9, 4}));
}

TEST_F(RasterTest, ClippedLinesKeepTheUnclippedPixels)
{
    const std::pair<TPoint, TPoint> lines[] = {
        {{-50, -20}, {250, 130}}, {{240, -30}, {-40, 120}}, {{17, -90}, {60, 200}},
        {{130, 140}, {-7, -3}},   {{-30, 41}, {230, 41}},   {{77, 130}, {77, -5}},
    };
    const TRect clip{10, 10, 150, 80};
    for (const auto& [from, to] : lines) {
        // Reference: the whole line on a larger image that covers the clip.
        QImage whole = FilledImage(400, 400, White);
        TDrawContext wide(&whole);
        // This origin puts point (0, 0) at pixel (100, 100), so the image covers -100 to 299 on
        // both axes and holds the whole clip. The comparison below adds 100 for the same reason.
        wide.SetOrigin({-100, -100});
        wide.MoveTo(from.X, from.Y);
        wide.LineTo(to.X, to.Y);

        QImage image = FilledImage(200, 100, White);
        TDrawContext dc(&image);
        dc.SetClip(clip);
        dc.MoveTo(from.X, from.Y);
        dc.LineTo(to.X, to.Y);
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 200; ++x) {
                // Clipping may take pixels away but not move them. A line started afresh at the
                // clip's edge would also restart its rounding and could land one pixel off.
                const TColourValue expected = clip.Contains(x, y) ? PixelAt(whole, x + 100, y + 100) : White;
                ASSERT_EQ(PixelAt(image, x, y), expected) << x << "," << y;
            }
    }
}

TEST_F(RasterTest, HugeCoordinatesDrawOnlyTheVisiblePixelsExactly)
{
    QImage image = FilledImage(100, 10, White);
    TDrawContext dc(&image);
    // The x distance of 4000000000 does not fit in a 32-bit int, and some two billion steps come
    // before the first visible pixel. The line passes through (0, 0) and drops half a pixel per
    // column: x = 1 rounds 0.5 up to 1, x = 18 gives 9, and x = 19 is already below the image.
    dc.MoveTo(-2000000000, -1000000000);
    dc.LineTo(2000000000, 1000000000);
    TPixelSet expected;
    for (int x = 0; x < 100; ++x)
        if ((x + 1) / 2 < 10)
            expected.insert({x, (x + 1) / 2});
    EXPECT_EQ(PixelsOfColour(image, Black), expected);
}

TEST_F(RasterTest, LinesOfAnyLengthFollowTheRoundingRuleInTheClip)
{
    // The rule: along the major axis, step i lies at the ideal minor coordinate rounded, a half
    // away from the start, through a 40 x 30 clip.
    __extension__ using Wide = __int128;
    const TRect clip{10, 5, 50, 35};
    // Lines through (30, 20) in several directions, their ends from 0 to 2^44 steps away.
    const int64_t steps[] = {
        0, 1, 5, 300, int64_t(1) << 26, (int64_t(1) << 29) / 3, int64_t(1) << 30, int64_t(1) << 44};
    const std::pair<int64_t, int64_t> directions[] = {{3, 2}, {1, 5}, {-7, 3}, {1, 0}, {2, -1}, {0, -1}, {5, 4}};
    std::vector<std::array<int64_t, 4>> lines;
    // Combines each direction with each pair of distances, 7 x 8 x 8 = 448 lines. The extra 1 on
    // the end's x keeps a line whose distances are both 0 from being empty, and tilts the others
    // slightly.
    for (auto [dx, dy] : directions)
        for (int64_t a : steps)
            for (int64_t b : steps)
                lines.push_back({30 - a * dx, 20 - a * dy, 30 + b * dx + 1, 20 + b * dy});
    for (const auto& [x1, y1, x2, y2] : lines) {
        std::set<std::tuple<int, int, int64_t>> drawn, expected;
        // The step number is compared along with the position, so counting from the clip's edge
        // instead of the line's start fails even when the pixels are right.
        ForEachLinePixel(x1, y1, x2, y2, clip, [&](int x, int y, int64_t i) { drawn.insert({x, y, i}); });
        // With ends 2^44 steps away the product 2 * i * dMinor goes far beyond 64 bits.
        const Wide dx = x2 - x1, dy = y2 - y1;
        // A tie counts as x-major; on an exact diagonal both axes give the same pixels.
        const bool xMajor = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
        const Wide dMajor = xMajor ? (dx < 0 ? -dx : dx) : (dy < 0 ? -dy : dy);
        const Wide dMinor = xMajor ? (dy < 0 ? -dy : dy) : (dx < 0 ? -dx : dx);
        const int sMajor = (xMajor ? dx : dy) < 0 ? -1 : 1, sMinor = (xMajor ? dy : dx) < 0 ? -1 : 1;
        const int lo = xMajor ? clip.Left : clip.Top, hi = xMajor ? clip.Right : clip.Bottom;
        for (int major = lo; major < hi; ++major) {
            // The step at which the line reaches this coordinate. It is negative before the start
            // and equals dMajor at the end, which is left out. Getting past the check below also
            // means that dMajor, and with it d, is above zero.
            const Wide i = (Wide(major) - (xMajor ? x1 : y1)) * sMajor;
            if (i < 0 || i >= dMajor)
                continue;
            // n / d is i * dMinor / dMajor + 1/2, cut to a whole number. From (30, 20) to (34,
            // 22), step 1 gives n = 2 * 1 * 2 + 4 = 8 and d = 8, so the ideal 0.5 becomes 1 and
            // the pixel is (31, 21).
            const Wide n = 2 * i * dMinor + dMajor, d = 2 * dMajor;
            const Wide minor = Wide(xMajor ? y1 : x1) + sMinor * (n / d);  // n and d are positive
            const int minorLo = xMajor ? clip.Top : clip.Left, minorHi = xMajor ? clip.Bottom : clip.Right;
            if (minor < minorLo || minor >= minorHi)
                continue;
            expected.insert({xMajor ? major : int(minor), xMajor ? int(minor) : major, int64_t(i)});
        }
        EXPECT_EQ(drawn, expected) << "line " << int64_t(x1) << "," << int64_t(y1) << " to " << int64_t(x2) << ","
                                   << int64_t(y2);
    }
}

TEST_F(RasterTest, XorTwiceRestoresThePicture)
{
    QImage image = FilledImage(60, 60, Rgb(10, 200, 30));
    for (int y = 0; y < 60; y += 3)
        for (int x = 0; x < 60; x += 2)
            image.setPixel(x, y, DevicePixelOf(Rgb(uint8_t(x * 4), uint8_t(y * 4), 77), false));
    const QImage original = image;
    TDrawContext dc(&image);
    dc.SetMix(TMix::Xor);
    const TPoint star[] = {{30, 2}, {48, 55}, {2, 20}, {58, 20}, {12, 55}};
    for (int width : {1, 4, 7}) {
        dc.SetPen({TPenStyle::Solid, width, Red});
        dc.SetBrush({TBrushKind::Hatch, Rgb(0, 0, 255), THatchStyle::DiagCross});
        // Xor undoes itself if the second pass touches the same pixels as the first, overlaps
        // between the shapes included. LineTo has moved the current position, so each pass has to
        // begin with MoveTo.
        for (int pass = 0; pass < 2; ++pass) {
            dc.MoveTo(3, 5);
            dc.LineTo(50, 37);
            dc.Polygon(star);
            dc.Ellipse({5, 5, 40, 30});
        }
        EXPECT_EQ(image, original) << width;
    }
}

TEST_F(RasterTest, WideLinesAreCapsulesExactlyTheirWidthAcross)
{
    for (int width = 2; width <= 7; ++width) {
        const TPen pen{TPenStyle::Solid, width, Black};
        const TPixelSet across = DrawnLine({10, 30}, {50, 30}, pen);
        TPixelSet rows, atMiddle;
        for (auto [x, y] : across) {
            // Stored with x = 0, so the set counts distinct rows whatever their columns.
            rows.insert({0, y});
            if (x == 30)
                atMiddle.insert({x, y});
        }
        EXPECT_EQ(int(rows.size()), width) << width;
        // The column at x = 30 is as tall as the whole line, so the body has no gaps there and the
        // ends are no thicker than the middle.
        EXPECT_EQ(int(atMiddle.size()), width) << width;
        // Round ends reach beyond the end points, but less than the radius.
        for (auto [x, y] : across)
            EXPECT_TRUE(x >= 10 - width / 2 - 1 && x <= 50 + width / 2) << width;
    }
}

TEST_F(RasterTest, WideDiagonalLineCoversThePixelsNearItsSegment)
{
    const int width = 5;
    const TPixelSet drawn = DrawnLine({10, 12}, {50, 40}, {TPenStyle::Solid, width, Black});
    const double dx = 40, dy = 28, len = std::hypot(dx, dy);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // Position of the nearest point on the segment, from 0 at the start to 1 at the end.
            // Clamping makes pixels beyond an end measure their distance to that end point, which
            // gives the round caps.
            const double t = std::clamp(((x - 10) * dx + (y - 12) * dy) / (len * len), 0.0, 1.0);
            const double d = std::hypot(x - (10 + t * dx), y - (12 + t * dy));
            // Pixels within 0.01 of the radius 2.5 are left undecided, because rounding may put
            // them on either side.
            if (d <= width / 2.0 - 0.01) {
                EXPECT_TRUE(drawn.count({x, y})) << x << "," << y;
            }
            if (d > width / 2.0 + 0.01) {
                EXPECT_FALSE(drawn.count({x, y})) << x << "," << y;
            }
        }
}

TEST_F(RasterTest, EnormousWidthFillsOnlyThePicture)
{
    // The shape's bounding square has about 10^16 pixels, so the work has to be limited to the
    // 2500 of the image.
    const TPixelSet drawn = DrawnLine({10, 10}, {20, 20}, {TPenStyle::Solid, 100000000, Black}, 50);
    EXPECT_EQ(drawn.size(), 50u * 50u);
}

TEST_F(RasterTest, PenStylesCountTheirPixelsAlongTheLine)
{
    struct StyleCase {
        TPenStyle style;
        // The line from x = 5 to 53 has 48 pixels, since the end is left out. Dash paints 3/4 of
        // them, Dot and DashDot half, and DashDotDot 5/8.
        size_t onOf48;
        bool firstOn;
    };
    const StyleCase cases[] = {
        {TPenStyle::Solid, 48, true}, {TPenStyle::InsideFrame, 48, true}, {TPenStyle::Dash, 36, true},
        {TPenStyle::Dot, 24, true},   {TPenStyle::DashDot, 24, true},     {TPenStyle::DashDotDot, 30, true},
        {TPenStyle::Null, 0, false},
    };
    for (const StyleCase& c : cases) {
        const TPixelSet drawn = DrawnLine({5, 9}, {53, 9}, {c.style, 1, Black});
        EXPECT_EQ(drawn.size(), c.onOf48) << int(c.style);
        EXPECT_EQ(drawn.count({5, 9}) == 1, c.firstOn) << int(c.style);
    }
}

TEST_F(RasterTest, StylesApplyAtWidthOneOnly)
{
    // Dot has no effect at width 3: the centre row is covered without gaps.
    const TPixelSet dotted = DrawnLine({5, 9}, {53, 9}, {TPenStyle::Dot, 3, Black});
    for (int x = 5; x < 53; ++x)
        EXPECT_TRUE(dotted.count({x, 9})) << x;
}

TEST_F(RasterTest, OpaqueBackgroundPaintsTheStyleGaps)
{
    QImage image = FilledImage(64, 20, White);
    TDrawContext dc(&image);
    dc.SetPen({TPenStyle::Dot, 1, Black});
    dc.SetBackgroundColour(Red);
    // The gaps take the background colour instead of staying white: 24 black and 24 red pixels
    // make up the 48.
    dc.SetBackgroundMode(TBackgroundMode::Opaque);
    dc.MoveTo(0, 5);
    dc.LineTo(48, 5);
    EXPECT_EQ(PixelsOfColour(image, Black).size(), 24u);
    EXPECT_EQ(PixelsOfColour(image, Red).size(), 24u);
}

TEST_F(RasterTest, PolylineDrawsEachCoveredPixelOnce)
{
    QImage image = FilledImage(40, 40, Black);
    TDrawContext dc(&image);
    dc.SetMix(TMix::Xor);
    dc.SetPen({TPenStyle::Solid, 1, White});
    // Doubles back over itself: every pixel of the path is changed once.
    const TPoint path[] = {{5, 10}, {30, 10}, {10, 10}, {10, 30}};
    // The stretch from x = 10 to 30 is passed twice; xor would turn it black again if it were
    // painted twice. The turning point (30, 10) belongs to the path as the start of the second
    // line, while the last point (10, 30) is left out but still becomes the current position.
    dc.Polyline(path);
    TPixelSet expected;
    for (int x = 5; x <= 30; ++x)
        expected.insert({x, 10});
    for (int y = 11; y < 30; ++y)
        expected.insert({10, y});
    EXPECT_EQ(PixelsOfColour(image, White), expected);
    EXPECT_EQ(dc.CurrentPosition(), (TPoint{10, 30}));
}

}  // namespace

}  // namespace kestrando

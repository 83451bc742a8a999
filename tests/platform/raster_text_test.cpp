/*
 * Checks font measurements and where text lands on an image. The box of a text is predicted from
 * TFont's metrics and extent, the text is drawn through a TDrawContext, and the changed pixels are
 * compared with that box. This ties measuring and drawing together without fixing the size of any
 * glyph, so the tests do not depend on which font is found.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/draw_context.h"
#include "raster_test_support.h"

namespace kestrando {

namespace {

constexpr TColourValue White = Rgb(255, 255, 255);
constexpr TColourValue Black = 0;
constexpr TColourValue Green = Rgb(0, 255, 0);

// Sets just the two members the tests vary; the rest of TLogFont keeps its defaults. The sign of
// height matters, as FontMetricsHangTogether shows, and escapement is in tenths of a degree.
TLogFont Request(int height, int escapement = 0)
{
    TLogFont request;
    request.Height = height;
    request.Escapement = escapement;
    return request;
}

TRect BoundsOf(const TPixelSet& pixels)
{
    // Starts inside out, so the first pixel replaces all four sides; an empty set returns this
    // inverted box. Right and bottom are exclusive: the single pixel (3, 4) gives {3, 4, 4, 5}.
    TRect r{1 << 30, 1 << 30, -(1 << 30), -(1 << 30)};
    for (auto [x, y] : pixels)
        r = {std::min(r.Left, x), std::min(r.Top, y), std::max(r.Right, x + 1), std::max(r.Bottom, y + 1)};
    return r;
}

TEST_F(RasterTest, FontMetricsHangTogether)
{
    for (int height : {-12, -20, 16, 30, 0}) {
        const TFont font(Request(height));
        const TTextMetrics& m = font.Metrics();
        EXPECT_EQ(m.Height, m.Ascent + m.Descent) << height;
        EXPECT_GT(m.Ascent, 0) << height;
        // A positive request is an upper limit for ascent plus descent. A negative one gives a
        // size that the full height must at least reach, so -12 needs 12 or more. Zero leaves the
        // choice to the font code and is held to neither limit.
        if (height > 0) {
            EXPECT_LE(m.Height, height);
        }
        if (height < 0) {
            EXPECT_GE(m.Height, -height);
        }
        const TTextExtent one = font.Extent("W"), two = font.Extent("WW");
        EXPECT_GT(one.Width, 0);
        EXPECT_GT(two.Width, one.Width);
        EXPECT_EQ(one.Height, m.Height);
        EXPECT_EQ(font.Extent("").Width, 0);
    }
    EXPECT_GT(TFont(Request(-30)).Metrics().Height, TFont(Request(-12)).Metrics().Height);
}

TEST_F(RasterTest, OpaqueTextFillsExactlyItsBox)
{
    struct TextCase {
        bool baseline;
        int top;  // of the box, relative to the reference point
    };
    const TFont font(Request(-16));
    // With baseline alignment the reference point lies on the baseline, so the box starts one
    // ascent above y = 30.
    for (const TextCase& c : {TextCase{false, 0}, TextCase{true, -font.Metrics().Ascent}}) {
        QImage image = FilledImage(200, 80, White);
        const QImage before = image;
        TDrawContext dc(&image);
        dc.SetFont(font);
        dc.SetTextColour(Black);
        dc.SetBackgroundColour(Green);
        dc.SetBackgroundMode(TBackgroundMode::Opaque);
        dc.SetTextAlign({false, c.baseline});
        dc.TextOut(10, 30, "Kestrel 42");
        const TTextExtent extent = font.Extent("Kestrel 42");
        const TPixelSet changed = ChangedPixels(before, image);
        EXPECT_EQ(BoundsOf(changed), (TRect{10, 30 + c.top, 10 + extent.Width, 30 + c.top + extent.Height}));
        // Neither the text nor its background is white, so painted pixels show up as changed.
        // Matching bounds and a count equal to the area together mean that the box has no holes.
        EXPECT_EQ(changed.size(), size_t(extent.Width * extent.Height));
        EXPECT_FALSE(PixelsOfColour(image, Black).empty());
    }
}

TEST_F(RasterTest, TransparentTextDrawsOnlyGlyphsInsideTheBox)
{
    const TFont font(Request(-16));
    QImage image = FilledImage(200, 80, White);
    const QImage before = image;
    TDrawContext dc(&image);
    dc.SetFont(font);
    dc.SetBackgroundMode(TBackgroundMode::Transparent);
    dc.TextOut(10, 30, "Kestrel");
    const TPixelSet changed = ChangedPixels(before, image);
    ASSERT_FALSE(changed.empty());
    // Every changed pixel is pure black, so glyph edges are not smoothed into shades between text
    // and background.
    EXPECT_EQ(changed, PixelsOfColour(image, Black));
    const TTextExtent extent = font.Extent("Kestrel");
    for (auto [x, y] : changed)
        EXPECT_TRUE((TRect{10, 30, 10 + extent.Width, 30 + extent.Height}).Contains(x, y)) << x << "," << y;
}

TEST_F(RasterTest, TextAdvancesTheCurrentPositionAlongItsAngle)
{
    struct AngleCase {
        int escapement;
        int dx, dy;  // direction of the advance
    };
    const TFont flat(Request(-16));
    // Measured on the level font: turning the text must not change how far it advances.
    const int width = flat.Extent("abc").Width;
    for (const AngleCase& c :
         {AngleCase{0, 1, 0}, AngleCase{900, 0, -1}, AngleCase{1800, -1, 0}, AngleCase{2700, 0, 1}}) {
        QImage image = FilledImage(300, 300, White);
        TDrawContext dc(&image);
        // Angles turn anticlockwise while y grows downwards, so 900, a quarter turn, moves the
        // position up, which is dy = -1.
        dc.SetFont(TFont(Request(-16, c.escapement)));
        // The first flag makes TextOut start at the current position and move it. The (0, 0)
        // passed below is not used; the text starts at (150, 150).
        dc.SetTextAlign({true, false});
        dc.MoveTo(150, 150);
        dc.TextOut(0, 0, "abc");
        EXPECT_EQ(dc.CurrentPosition(), (TPoint{150 + c.dx * width, 150 + c.dy * width})) << c.escapement;
    }
}

TEST_F(RasterTest, UprightTextTurnsItsBox)
{
    const TFont font(Request(-16, 900));
    QImage image = FilledImage(200, 200, White);
    const QImage before = image;
    TDrawContext dc(&image);
    dc.SetFont(font);
    dc.SetBackgroundColour(Green);
    // The background mode keeps its initial value, which has to be opaque here, because glyphs
    // alone would not reach all sides of the box. Extent is measured along the text, so its Width
    // becomes the height of the turned box.
    dc.TextOut(50, 150, "Kestrel");
    const TTextExtent extent = font.Extent("Kestrel");
    // Running upwards: the box lies above the reference point, to its right.
    EXPECT_EQ(BoundsOf(ChangedPixels(before, image)), (TRect{50, 150 - extent.Width, 50 + extent.Height, 150}));
}

TEST_F(RasterTest, TextIsCutByTheClip)
{
    QImage image = FilledImage(200, 80, White);
    const QImage before = image;
    TDrawContext dc(&image);
    // The right side is exclusive, so x = 29 is the last column that text starting at x = 10 may
    // touch.
    dc.SetClip({0, 0, 30, 80});
    dc.TextOut(10, 10, "Kestrel Kestrel");
    for (auto [x, y] : ChangedPixels(before, image))
        EXPECT_LT(x, 30);
}

}  // namespace

}  // namespace kestrando

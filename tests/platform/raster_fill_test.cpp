/*
 * Checks how areas are filled: hatch patterns, flood fills, and the insides of polygons,
 * rectangles and ellipses. Apart from the direct check of HatchBit, a test paints through a
 * TDrawContext onto a small image of one colour, then reads the image back and compares pixel
 * counts or exact pixel sets. Pen, brush, mix and clip are state of the context, so they must be
 * set before the shape they are meant for. Some tests draw with xor because a pixel painted twice
 * then looks different from one painted once.
 */
#include <gtest/gtest.h>

#include "platform/draw_context.h"
#include "raster_test_support.h"

namespace kestrando {

namespace {

constexpr TColourValue White = Rgb(255, 255, 255);
constexpr TColourValue Black = 0;
constexpr TColourValue Red = Rgb(255, 0, 0);
constexpr TColourValue Green = Rgb(0, 255, 0);
constexpr TColourValue Yellow = Rgb(255, 255, 0);

const TBrush RedBrush{TBrushKind::Solid, Red, THatchStyle::Horizontal};

TEST_F(RasterTest, HatchesHaveTheirShapes)
{
    struct HatchCase {
        THatchStyle style;
        // One set of lines sets 8 pixels of an 8 x 8 tile. The two sets of Cross share one pixel,
        // 8 + 8 - 1 = 15, while the two diagonals of a tile with even sides share none, which
        // gives 16.
        int pixelsOf64;
        int stepX, stepY;  // the pattern repeats along this step
    };
    const HatchCase cases[] = {
        {THatchStyle::Horizontal, 8, 1, 0}, {THatchStyle::Vertical, 8, 0, 1}, {THatchStyle::FDiagonal, 8, 1, 1},
        {THatchStyle::BDiagonal, 8, 1, -1}, {THatchStyle::Cross, 15, 0, 0},   {THatchStyle::DiagCross, 16, 0, 0},
    };
    for (const HatchCase& c : cases) {
        int count = 0;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                count += HatchBit(c.style, x, y);
                // A zero step marks the crossed patterns, which are checked by their count alone.
                // For the others the neighbour can lie outside the tile, such as y = -1 for
                // BDiagonal at y = 0, so HatchBit has to accept coordinates below 0 and above 7.
                if (c.stepX || c.stepY) {
                    EXPECT_EQ(HatchBit(c.style, x, y), HatchBit(c.style, x + c.stepX, y + c.stepY));
                }
            }
        EXPECT_EQ(count, c.pixelsOf64) << int(c.style);
    }
}

TEST_F(RasterTest, HatchPhaseFollowsPictureCoordinates)
{
    QImage picture = FilledImage(80, 60, White);
    QImage window = FilledImage(50, 40, White);
    TDrawContext onPicture(&picture), onWindow(&window);
    const TPoint scroll{13, 7};
    // Window pixel (0, 0) now shows picture point (13, 7). A hatch counted from device pixels
    // instead of picture coordinates would be out of step between the two images.
    onWindow.SetOrigin(scroll);
    for (TDrawContext* dc : {&onPicture, &onWindow}) {
        dc->SetBackgroundMode(TBackgroundMode::Transparent);
        dc->SetBrush({TBrushKind::Hatch, Red, THatchStyle::DiagCross});
        dc->SetPen({TPenStyle::Null, 1, Black});
        dc->FillRect({15, 9, 61, 45}, dc->Brush());
        dc->Ellipse({20, 10, 60, 44});
    }
    for (int y = 0; y < window.height(); ++y)
        for (int x = 0; x < window.width(); ++x)
            ASSERT_EQ(PixelAt(window, x, y), PixelAt(picture, x + scroll.X, y + scroll.Y)) << x << "," << y;
}

TEST_F(RasterTest, FloodFillWithXorPaintsTheRegionOnce)
{
    QImage image = FilledImage(30, 30, White);
    TDrawContext dc(&image);
    dc.SetPen({TPenStyle::Solid, 1, Black});
    dc.SetBrush({TBrushKind::Null});
    dc.Rectangle({5, 5, 15, 15});
    // The mix changes only after the frame is drawn. Black xor white is white, so a frame drawn
    // with xor would not show and the fill would run out over the whole image.
    dc.SetMix(TMix::Xor);
    dc.SetBrush({TBrushKind::Solid, Rgb(0, 255, 255)});
    // A pixel filled twice would be white again, so finding all 64 in red also shows that none was
    // visited an even number of times.
    ASSERT_TRUE(dc.FloodFill(10, 10, White, TFloodMode::Surface));
    // Inside the frame: white xor cyan.
    EXPECT_EQ(PixelsOfColour(image, Red).size(), 8u * 8u);
    EXPECT_EQ(PixelAt(image, 1, 1), White);
}

TEST_F(RasterTest, FloodFillWithTheColourItReplacesEnds)
{
    QImage image = FilledImage(30, 30, White);
    const QImage before = image;
    TDrawContext dc(&image);
    // Filled pixels still have the colour that is searched for, so the fill needs another record
    // of where it has been, or it would never end.
    dc.SetBrush({TBrushKind::Solid, White});
    EXPECT_TRUE(dc.FloodFill(3, 3, White, TFloodMode::Surface));
    EXPECT_EQ(image, before);
}

TEST_F(RasterTest, FloodFillModesAndStarts)
{
    struct FillCase {
        const char* what;
        TPoint start;
        TColourValue colour;
        // Surface fills connected pixels that have the given colour; Border spreads until it meets
        // the given colour. A start pixel that already breaks the rule, or lies off the picture,
        // makes FloodFill return false and change nothing.
        TFloodMode mode;
        bool filled;
        // The frame's box is 10 x 10 pixels: 64 inside, 100 - 64 = 36 on the frame itself, and 900
        // - 100 = 800 outside it.
        size_t redPixels;
    };
    // A black frame around 8 x 8 white pixels on a white 30 x 30 image.
    const FillCase cases[] = {
        {"surface inside", {10, 10}, White, TFloodMode::Surface, true, 64},
        {"border inside", {10, 10}, Black, TFloodMode::Border, true, 64},
        {"border outside", {1, 1}, Black, TFloodMode::Border, true, 900 - 100},
        {"surface of another colour", {10, 10}, Green, TFloodMode::Surface, false, 0},
        {"border on the border", {5, 5}, Black, TFloodMode::Border, false, 0},
        {"surface on the frame", {5, 5}, Black, TFloodMode::Surface, true, 36},
        {"start off the picture", {40, 10}, White, TFloodMode::Surface, false, 0},
    };
    for (const FillCase& c : cases) {
        QImage image = FilledImage(30, 30, White);
        TDrawContext dc(&image);
        // No pen is set here, so the frame comes from the context's initial pen. The counts need
        // that pen to be solid, black and one pixel wide.
        dc.SetBrush({TBrushKind::Null});
        dc.Rectangle({5, 5, 15, 15});
        dc.SetBrush(RedBrush);
        EXPECT_EQ(dc.FloodFill(c.start.X, c.start.Y, c.colour, c.mode), c.filled) << c.what;
        EXPECT_EQ(PixelsOfColour(image, Red).size(), c.redPixels) << c.what;
    }
}

TEST_F(RasterTest, FloodFillIsFourConnected)
{
    QImage image = FilledImage(10, 10, White);
    TDrawContext dc(&image);
    // A black diagonal splits the image; white pixels touch across it only
    // at corners.
    for (int i = 0; i < 10; ++i)
        dc.SetPixel(i, i, Black);
    dc.SetBrush(RedBrush);
    // The diagonal takes 10 of the 100 pixels and leaves 45 on each side. A fill that also stepped
    // diagonally would slip through and reach 90.
    ASSERT_TRUE(dc.FloodFill(9, 0, White, TFloodMode::Surface));
    EXPECT_EQ(PixelsOfColour(image, Red).size(), 45u);
    EXPECT_EQ(PixelAt(image, 0, 9), White);
}

TEST_F(RasterTest, FloodFillStaysInsideTheClip)
{
    QImage image = FilledImage(40, 40, White);
    TDrawContext dc(&image);
    // Right and bottom are exclusive, so the clip holds 15 x 18 = 270 pixels.
    dc.SetClip({10, 12, 25, 30});
    dc.SetBrush(RedBrush);
    ASSERT_TRUE(dc.FloodFill(15, 15, White, TFloodMode::Surface));
    TPixelSet expected;
    for (int y = 12; y < 30; ++y)
        for (int x = 10; x < 25; ++x)
            expected.insert({x, y});
    EXPECT_EQ(PixelsOfColour(image, Red), expected);
    // This pixel is white and matches, but it lies outside the clip, so the fill does not start.
    EXPECT_FALSE(dc.FloodFill(5, 5, White, TFloodMode::Surface));
}

TEST_F(RasterTest, PolygonFillsItsInteriorThenItsOutlineOnce)
{
    QImage image = FilledImage(30, 30, Black);
    TDrawContext dc(&image);
    // On black, xor shows red for the pen alone, green for the brush alone and yellow where both
    // have painted. An outline pixel drawn twice would fall back to black and be missing from the
    // red set.
    dc.SetMix(TMix::Xor);
    dc.SetPen({TPenStyle::Solid, 1, Red});
    dc.SetBrush({TBrushKind::Solid, Green});
    // Polygon reaches its largest coordinates, unlike Rectangle: 5 to 15 spans 11 pixels, which
    // makes 40 on the outline and 81 inside.
    const TPoint square[] = {{5, 5}, {15, 5}, {15, 15}, {5, 15}};
    dc.Polygon(square);
    TPixelSet outline, interior;
    for (int y = 5; y <= 15; ++y)
        for (int x = 5; x <= 15; ++x)
            (x == 5 || x == 15 || y == 5 || y == 15 ? outline : interior).insert({x, y});
    EXPECT_EQ(PixelsOfColour(image, Red), outline);
    EXPECT_EQ(PixelsOfColour(image, Green), interior);
    EXPECT_TRUE(PixelsOfColour(image, Yellow).empty());
}

TEST_F(RasterTest, PolygonUsesTheEvenOddRule)
{
    // At width 3 the outline also covers pixels beside the edges. The fill has to leave those out
    // as well, or they would turn yellow.
    for (int width : {1, 3}) {
        QImage image = FilledImage(60, 60, Black);
        TDrawContext dc(&image);
        dc.SetMix(TMix::Xor);
        dc.SetPen({TPenStyle::Solid, width, Red});
        dc.SetBrush({TBrushKind::Solid, Green});
        const TPoint star[] = {{30, 2}, {48, 55}, {2, 20}, {58, 20}, {12, 55}};
        dc.Polygon(star);
        EXPECT_EQ(PixelAt(image, 30, 32), Black) << "the centre crosses two edges";
        EXPECT_EQ(PixelAt(image, 30, 12), Green) << "a point of the star";
        EXPECT_TRUE(PixelsOfColour(image, Yellow).empty()) << width;
        // The three colours add up to 60 x 60 = 3600, so no pixel is left with a fourth one.
        EXPECT_EQ(PixelsOfColour(image, Red).size() + PixelsOfColour(image, Green).size() +
                      PixelsOfColour(image, Black).size(),
                  3600u);
    }
}

TEST_F(RasterTest, RectangleFramesInsideTheBoxAndFillsTheRest)
{
    struct RectCase {
        TPenStyle style;
        int width;
        // A Solid pen is centred on the edge pixels, here x = 10 and x = 29. Width 4 covers 8 to
        // 11 and 27 to 30, hence Left 8 and the exclusive Right 31. Width 5 adds one pixel on the
        // far side, which gives 32. InsideFrame stays within the box.
        TRect outer;
    };
    const TRect box{10, 10, 30, 24};
    const RectCase cases[] = {
        {TPenStyle::Solid, 1, box},
        {TPenStyle::InsideFrame, 4, box},
        {TPenStyle::Solid, 4, {8, 8, 31, 25}},
        {TPenStyle::Solid, 5, {8, 8, 32, 26}},
    };
    for (const RectCase& c : cases) {
        QImage image = FilledImage(40, 40, White);
        TDrawContext dc(&image);
        dc.SetPen({c.style, c.width, Black});
        dc.SetBrush({TBrushKind::Solid, Green});
        dc.Rectangle(box);
        // For the Solid pen of width 4 this is {12, 12, 27, 21}: 15 x 9 = 135 green pixels out of
        // 23 x 17 = 391, which leaves 256 black ones.
        const TRect inner{c.outer.Left + c.width, c.outer.Top + c.width, c.outer.Right - c.width,
                          c.outer.Bottom - c.width};
        EXPECT_EQ(PixelsOfColour(image, Green).size(), size_t(inner.Width() * inner.Height())) << c.width;
        EXPECT_EQ(PixelsOfColour(image, Black).size(),
                  size_t(c.outer.Width() * c.outer.Height() - inner.Width() * inner.Height()))
            << c.width;
        // Opposite corners of the outer box are black, so wide frames have square corners, not
        // rounded ones.
        EXPECT_EQ(PixelAt(image, c.outer.Left, c.outer.Top), Black);
        EXPECT_EQ(PixelAt(image, c.outer.Right - 1, c.outer.Bottom - 1), Black);
    }
}

TEST_F(RasterTest, EllipseStaysInItsBoxAndIsSymmetric)
{
    QImage image = FilledImage(40, 40, White);
    TDrawContext dc(&image);
    dc.SetPen({TPenStyle::Solid, 1, Black});
    dc.SetBrush({TBrushKind::Solid, Green});
    dc.Ellipse({5, 8, 30, 21});
    const TPixelSet ring = PixelsOfColour(image, Black), inside = PixelsOfColour(image, Green);
    // With an empty set the loop below would pass without checking anything.
    ASSERT_FALSE(ring.empty());
    ASSERT_FALSE(inside.empty());
    for (const TPixelSet* set : {&ring, &inside})
        for (auto [x, y] : *set) {
            EXPECT_TRUE(x >= 5 && x < 30 && y >= 8 && y < 21) << x << "," << y;
            // Columns run from 5 to 29 and rows from 8 to 20, so the mirror images are 34 - x and
            // 28 - y. For example (5, 14) needs (29, 14).
            EXPECT_TRUE(set->count({5 + 29 - x, y}) && set->count({x, 8 + 20 - y})) << x << "," << y;
        }
    EXPECT_TRUE(ring.count({5, 14}) && ring.count({29, 14}) && ring.count({17, 8}) && ring.count({17, 20}));
    EXPECT_TRUE(inside.count({17, 14}));
}

}  // namespace

}  // namespace kestrando

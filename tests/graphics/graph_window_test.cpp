// The graphics window and its drawing surface over the real widget,
// offscreen: the picture, the window image and what the screen shows.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QPaintEvent>
#include <QRegion>
#include <QScrollBar>
#include <QStyle>
#include <QWindow>

#include <memory>
#include <vector>

#include "graphics/graph_window.h"
#include "graphics/page_size.h"
#include "graphics/palette_reset.h"
#include "graphics/turtle_graphics.h"
#include "platform/graphics_objects.h"
#include "platform/raster_target.h"
#include "tests/support/test_application.h"

namespace kestrando {

namespace {

// QImage gives the pixels of an RGB32 image with the alpha byte set to FF, so the constants carry
// it too.
constexpr uint32_t White = 0xFFFFFFFFu;
constexpr uint32_t Black = 0xFF000000u;

uint32_t Pixel(const QImage& image, int x, int y) { return image.pixel(x, y); }
// Turns a Logo colour into the value that Pixel returns, so the two can be compared directly.
uint32_t Device(TColourValue colour) { return DevicePixelOf(colour, false); }

class GraphWindowTest : public ::testing::Test {
protected:
    // A small page, so that a window of ordinary size can hold it and a slightly smaller one must
    // scroll.
    static constexpr int PageWidth = 200;
    static constexpr int PageHeight = 150;

    // The application must exist before the first widget. The background colour is a global that
    // one test changes, so it is set again before the window makes its page.
    void SetUp() override
    {
        test_support::EnsureTestApplication();
        BackgroundColour = PaletteIndexColour(15);
        frame = std::make_unique<QWidget>();
        frame->resize(600, 500);
        frame->show();
        window.reset(CreateGraphWindow(frame.get()));
        ASSERT_NE(window, nullptr);
        window->show();
        ASSERT_TRUE(window->ResizePicture(PageWidth, PageHeight, false));
        SetOuterSize(PageWidth + 2, PageHeight + 2);
    }

    // The window goes first because the frame is its parent and would otherwise delete it too.
    void TearDown() override
    {
        window.reset();
        frame.reset();
    }

    // Takes the size with the border, so the client area is two pixels less each way, and less
    // again for any scroll bar. Pending events are handled before the caller looks at the result.
    void SetOuterSize(int width, int height)
    {
        window->resize(width, height);
        QCoreApplication::processEvents();
    }

    // The screen as the window paints it, client area only.
    QImage Screen()
    {
        // Grabbing paints the whole widget. The copy starts at (1, 1) and has the client size,
        // which cuts off border and scroll bars. The conversion gives the format of the window
        // image, so the two can be compared as whole images.
        return window->grab()
            .toImage()
            .convertToFormat(QImage::Format_RGB32)
            .copy(1, 1, window->ClientWidth(), window->ClientHeight());
    }

    QImage& Picture() { return window->Picture(); }
    QImage& WindowImage() { return window->WindowImage(); }

    // Stands in for the main window.
    std::unique_ptr<QWidget> frame;
    std::unique_ptr<TGraphWindow> window;
};

TEST_F(GraphWindowTest, InstalledAsTheTurtlesSurfaceWithAWhitePage)
{
    EXPECT_EQ(TurtleSurface(), window.get());
    EXPECT_EQ(CurrentGraphWindow(), window.get());
    EXPECT_EQ(Picture().size(), QSize(PageWidth, PageHeight));
    EXPECT_EQ(Picture().format(), QImage::Format_RGB32);
    EXPECT_EQ(WindowImage().size(), QSize(PageWidth, PageHeight));
    EXPECT_EQ(Pixel(Picture(), 0, 0), White);
    EXPECT_EQ(Pixel(WindowImage(), PageWidth - 1, PageHeight - 1), White);
    // Closing the window must also take it out of the turtles' surface, or they would draw on a
    // dead object. The reset in TearDown then finds an empty pointer and does nothing.
    window.reset();
    EXPECT_EQ(TurtleSurface(), nullptr);
}

// Draws one line with and without its end pixel, unscrolled and scrolled. The picture uses page
// coordinates; the window image is shifted by the scroll origin, so page (40, 30) lies at (10, 10)
// when scrolled by (30, 20).
TEST_F(GraphWindowTest, LineOnBothSurfacesWithTheEndPixelRule)
{
    struct Case {
        bool endPixel;
        TPoint scroll;
    };
    for (const Case c : {Case{false, {0, 0}}, Case{true, {0, 0}}, Case{false, {30, 20}}, Case{true, {30, 20}}}) {
        SCOPED_TRACE(testing::Message() << "end pixel " << c.endPixel << " scroll " << c.scroll.X);
        // Only a window smaller than the page can scroll. At 120 by 100 an origin of (30, 20) is
        // within range; the unscrolled cases use the full size.
        SetOuterSize(c.scroll.X == 0 ? PageWidth + 2 : 120, c.scroll.X == 0 ? PageHeight + 2 : 100);
        window->ScrollTo(c.scroll.X, c.scroll.Y);
        // ScrollTo clamps what it is given, so the origin is checked before the pixel positions
        // rely on it.
        ASSERT_EQ(window->ScrollOrigin(), c.scroll);
        // Removes the line of the case before, which lay on the same pixels.
        window->clean();
        window->SetPenColour(LogoColour(4));
        window->DrawLine(40, 30, 80, 30, c.endPixel);
        const uint32_t red = Device(LogoColour(4));
        for (const QImage* image : {&Picture(), &WindowImage()}) {
            const TPoint shift = image == &Picture() ? TPoint{0, 0} : c.scroll;
            EXPECT_EQ(Pixel(*image, 40 - shift.X, 30 - shift.Y), red);
            EXPECT_EQ(Pixel(*image, 79 - shift.X, 30 - shift.Y), red);
            // Pixel 79 is drawn in both modes. Pixel 80, the end point itself, is drawn only on
            // request, and 81 never.
            EXPECT_EQ(Pixel(*image, 80 - shift.X, 30 - shift.Y), c.endPixel ? red : White);
            EXPECT_EQ(Pixel(*image, 81 - shift.X, 30 - shift.Y), White);
        }
        EXPECT_EQ(Screen(), WindowImage());
    }
}

TEST_F(GraphWindowTest, PenLinesTakeColourStyleWidthAndMix)
{
    // The dots start at x 10: 10 to 12 are black and 13 is the first gap.
    TPenLine dotted{10, 20, 60, 20, Rgb(0, 0, 0), 1, 2, false, false, std::nullopt};
    window->DrawPenLine(dotted);
    EXPECT_EQ(Pixel(Picture(), 10, 20), Black);
    EXPECT_EQ(Pixel(Picture(), 13, 20), White) << "pattern 2 draws dots (3 on, 3 off)";

    TPenLine wide = dotted;
    wide.Y1 = wide.Y2 = 40;
    // Only the width and the row differ from the dotted line, so the missing gaps come from the
    // width alone.
    wide.Width = 3;
    window->DrawPenLine(wide);
    for (int x = 10; x < 60; ++x)
        ASSERT_EQ(Pixel(Picture(), x, 40), Black) << "a wide pen is solid, x " << x;
    EXPECT_EQ(window->PenStyle(), TPenStyle::Dot) << "the style is kept for width 1";

    // Back at width 1, the pattern must return, although a solid line was drawn in between.
    TPenLine thinAgain = dotted;
    thinAgain.Y1 = thinAgain.Y2 = 60;
    window->DrawPenLine(thinAgain);
    EXPECT_EQ(Pixel(Picture(), 13, 60), White) << "dots again at width 1";

    // Lies on the wide black line at row 40 and needs it there: 000000 exclusive-or FFFFFF gives
    // FFFFFF.
    TPenLine reverse{10, 40, 30, 40, LogoColour(15), 1, 0, true, false, std::nullopt};
    window->DrawPenLine(reverse);
    EXPECT_EQ(Pixel(Picture(), 10, 40), White) << "white exclusive-or turns black to white";
    EXPECT_EQ(Pixel(WindowImage(), 10, 40), White);

    // The clip runs from 50 up to but not including 100, so pixels 50 to 99 of the full-width line
    // remain.
    TPenLine clipped{0, 80, 199, 80, LogoColour(0), 1, 0, false, false, TRect{50, 0, 100, 150}};
    window->DrawPenLine(clipped);
    EXPECT_EQ(Pixel(Picture(), 49, 80), White);
    EXPECT_EQ(Pixel(Picture(), 50, 80), Black);
    EXPECT_EQ(Pixel(Picture(), 100, 80), White);
    EXPECT_EQ(Pixel(WindowImage(), 99, 80), Black);
    EXPECT_EQ(Pixel(WindowImage(), 100, 80), White);
}

// The last case is one pixel too narrow. Its client width of 199 calls for the horizontal bar,
// which takes height from a window that just held the page, so the vertical bar is needed as well.
TEST_F(GraphWindowTest, ScrollBarsOnlyWhenThePageIsLargerThanTheWindow)
{
    struct Case {
        int width;
        int height;
        bool horizontal;
        bool vertical;
    };
    // A bar overlaps the window's border by one pixel.
    const int bar = window->VerticalBar()->style()->pixelMetric(QStyle::PM_ScrollBarExtent) - 1;
    for (const Case c :
         {Case{400, 300, false, false}, Case{PageWidth + 2, PageHeight + 2, false, false}, Case{100, 300, true, false},
          Case{400, 100, false, true}, Case{100, 100, true, true}, Case{PageWidth + 1, PageHeight + 2, true, true}}) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        SetOuterSize(c.width, c.height);
        // isHidden tells the bar's own state, whether or not the windows around it are shown.
        EXPECT_EQ(!window->HorizontalBar()->isHidden(), c.horizontal);
        EXPECT_EQ(!window->VerticalBar()->isHidden(), c.vertical);
        const int clientWidth = c.width - 2 - (c.vertical ? bar : 0);
        const int clientHeight = c.height - 2 - (c.horizontal ? bar : 0);
        EXPECT_EQ(window->ClientWidth(), clientWidth);
        EXPECT_EQ(window->ClientHeight(), clientHeight);
        // The furthest origin puts the page's last column at the client's right edge. At 100 by
        // 300 the client is 98 wide, so it is 200 - 98 = 102.
        EXPECT_EQ(window->LargestScroll().X, c.horizontal ? PageWidth - clientWidth : 0);
        EXPECT_EQ(window->LargestScroll().Y, c.vertical ? PageHeight - clientHeight : 0);
        EXPECT_EQ(WindowImage().size(), QSize(clientWidth, clientHeight));
    }
}

TEST_F(GraphWindowTest, ScrollingClampsAndPagesByHalfWidthAndWholeHeight)
{
    SetOuterSize(102, 82);
    const int clientWidth = window->ClientWidth(), clientHeight = window->ClientHeight();
    EXPECT_EQ(window->HorizontalBar()->pageStep(), clientWidth / 2);
    EXPECT_EQ(window->VerticalBar()->pageStep(), clientHeight);
    // Goes through the bar as a user would, which checks that the bar moves the origin. Below,
    // ScrollTo must move the bar in turn.
    window->HorizontalBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(window->ScrollOrigin().X, clientWidth / 2);
    window->VerticalBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(window->ScrollOrigin().Y, 1);
    // Both values are out of range: 10000 stops at the largest scroll and -5 at 0.
    window->ScrollTo(10000, -5);
    EXPECT_EQ(window->ScrollOrigin(), (TPoint{window->LargestScroll().X, 0}));
    EXPECT_EQ(window->HorizontalBar()->value(), window->LargestScroll().X);

    // At the furthest scroll, page x 190 shows ten pixels left of the client's right edge,
    // whatever the width of the bar.
    window->DrawLine(PageWidth - 10, 5, PageWidth, 5, false);
    EXPECT_EQ(Pixel(WindowImage(), clientWidth - 10, 5), Black) << "the window image follows the origin";

    SetOuterSize(400, 300);
    EXPECT_EQ(window->ScrollOrigin(), (TPoint{0, 0})) << "a window that holds the page does not scroll";
    EXPECT_EQ(Pixel(WindowImage(), PageWidth - 10, 5), Black);
}

TEST_F(GraphWindowTest, FitSizesTheWindowToThePageWithinTheArea)
{
    // Without centring the window starts at (-1, -1), so its border falls outside the area and the
    // page begins exactly at the corner.
    window->FitGraphWindow(400, 300, false, true);
    EXPECT_EQ(window->geometry(), QRect(-1, -1, PageWidth + 2, PageHeight + 2));
    EXPECT_TRUE(window->HorizontalBar()->isHidden());
    // Centred, with 40 pixels kept free at the top: x is (400 - 202) / 2 = 99 and y is (300 - 152)
    // / 2 + 40 = 114.
    window->FitGraphWindow(400, 300, true, true, 40);
    EXPECT_EQ(window->geometry(),
              QRect((400 - PageWidth - 2) / 2, (300 - PageHeight - 2) / 2 + 40, PageWidth + 2, PageHeight + 2));
    // The page is wider than 120, so the window takes that width plus its borders. Its height
    // grows by the bar, which keeps all 150 rows visible and spares the vertical bar.
    window->FitGraphWindow(120, 300, false, true);
    const int bar = window->VerticalBar()->style()->pixelMetric(QStyle::PM_ScrollBarExtent) - 1;
    EXPECT_EQ(window->geometry(), QRect(-1, -1, 122, PageHeight + 2 + bar)) << "the borders lie outside the area";
    EXPECT_FALSE(window->HorizontalBar()->isHidden());
    EXPECT_TRUE(window->VerticalBar()->isHidden());
    EXPECT_EQ(window->ClientHeight(), PageHeight);
    window->FitGraphWindow(120, 300, false, false);
    EXPECT_TRUE(window->HorizontalBar()->isHidden()) << "no bars without the flag";
}

TEST_F(GraphWindowTest, ResizeAndSecondExposeKeepTheWindowImage)
{
    window->SetPenColour(LogoColour(1));
    window->DrawLine(5, 5, 150, 120, true);
    const QImage before = WindowImage().copy();
    EXPECT_EQ(Screen(), before);
    EXPECT_EQ(Screen(), before) << "a second expose does not blank the window";

    // Shrinking cuts off part of the line. Growing again must bring it back from the picture.
    SetOuterSize(80, 60);
    SetOuterSize(PageWidth + 2, PageHeight + 2);
    EXPECT_EQ(WindowImage(), before);
    window->repaint();
    window->repaint();
    EXPECT_EQ(Screen(), before);
}

TEST_F(GraphWindowTest, DrawingIsPaintedAtTheNextPumpInOneRepaint)
{
    // What Qt paints of the window, paint by paint.
    struct TPaintRecorder : QObject {
        std::vector<QRegion> Paints;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint)
                Paints.push_back(static_cast<QPaintEvent*>(event)->region());
            return false;
        }
    } recorder;
    // Qt paints what it was asked when the top-level window gets its update request.
    auto paintAsked = [this] {
        // Sent straight to the top-level window, so a paint happens only where the test calls for
        // it, without waiting for the platform.
        QEvent request(QEvent::UpdateRequest);
        QCoreApplication::sendEvent(frame->windowHandle(), &request);
    };
    // Flushes the paints that SetUp left waiting before the recorder goes on, or they would be
    // counted.
    QCoreApplication::sendPostedEvents();
    paintAsked();
    window->installEventFilter(&recorder);

    window->DrawLine(10, 10, 30, 10, true);
    window->DrawLine(150, 100, 160, 130, true);
    // The window has not yet told Qt what changed, so an update request at this point paints
    // nothing.
    paintAsked();
    EXPECT_TRUE(recorder.Paints.empty()) << "nothing asked before the pump";
    // Delivers what the window posted to itself while drawing. Only then does it ask for a
    // repaint, one for both lines together.
    QCoreApplication::sendPostedEvents();
    paintAsked();
    ASSERT_EQ(recorder.Paints.size(), 1u);
    for (const QPoint drawn : {QPoint(10, 10), QPoint(30, 10), QPoint(150, 100), QPoint(160, 130)})
        EXPECT_TRUE(recorder.Paints[0].contains(drawn + QPoint(1, 1))) << drawn.x() << "," << drawn.y();
    // Taken off before Screen, whose grab paints the window once more.
    window->removeEventFilter(&recorder);
    EXPECT_EQ(Screen(), WindowImage());
}

TEST_F(GraphWindowTest, SpritesLieOnTheWindowImageOnly)
{
    // What the compositor does for a sprite: draw it on the window image
    // through the surface and have the screen show it.
    TTurtleSurface& surface = *window;
    QImage sprite = NewColourBitmap(10, 10);
    sprite.fill(Device(LogoColour(2)));
    const TPoint scroll = surface.ScrollOrigin();
    // The blit works in window coordinates, so the scroll origin is subtracted. InvalidateWindow
    // below gets the page rectangle, with the right and bottom edges one past the sprite.
    BlitImage(surface.WindowImage(), {0, 0, surface.WindowImage().width(), surface.WindowImage().height()},
              60 - scroll.X, 50 - scroll.Y, 10, 10, sprite, 0, 0, TBlitOp::Copy, {});
    surface.InvalidateWindow({60, 50, 70, 60});
    EXPECT_EQ(Pixel(WindowImage(), 65, 55), Device(LogoColour(2)));
    EXPECT_EQ(Pixel(Picture(), 65, 55), White);
    EXPECT_EQ(Pixel(Screen(), 65, 55), Device(LogoColour(2)));

    // Runs across the sprite at row 55. Row 56 then tells the surfaces apart: white in the
    // picture, still the sprite's colour on the window image.
    window->DrawLine(0, 55, 199, 55, false);
    EXPECT_EQ(Pixel(Picture(), 65, 55), Black);
    EXPECT_EQ(Pixel(Picture(), 65, 56), White) << "the picture never holds the sprite";
    EXPECT_EQ(Pixel(WindowImage(), 65, 56), Device(LogoColour(2)));

    // Copies the picture over the window image, which wipes the sprite.
    window->RefreshWindowFromPicture();
    EXPECT_EQ(WindowImage(), Picture());
}

TEST_F(GraphWindowTest, FillsAndPolygons)
{
    // The first point is repeated at the end to close the outline. It must be closed, since it is
    // the border for the fill below.
    const std::vector<TPoint> square = {{20, 20}, {80, 20}, {80, 80}, {20, 80}, {20, 20}};
    window->DrawPolygon(square, 0, 0, true, std::nullopt);
    EXPECT_EQ(Pixel(Picture(), 50, 20), Black);
    EXPECT_EQ(Pixel(WindowImage(), 50, 20), Black);

    ASSERT_TRUE(window->FloodFill(50, 50, LogoColour(12), LogoColour(0), 0, true, std::nullopt));
    EXPECT_EQ(Pixel(Picture(), 50, 50), Device(LogoColour(12)));
    EXPECT_EQ(Pixel(Picture(), 10, 10), White) << "the border stops the fill";
    EXPECT_EQ(Pixel(WindowImage(), 50, 50), White) << "a fill draws on the picture only";
    // Needed after a fill, which leaves the window image as it was until it is copied again.
    window->RefreshWindowFromPicture();
    EXPECT_EQ(WindowImage(), Picture());

    EXPECT_FALSE(window->FloodFill(150, 50, LogoColour(9), 0, 0, false, TRect{0, 0, 100, 150}))
        << "a start outside the region fills nothing";
    // The region ends before row 100, so (150, 100) stays white although nothing else borders the
    // fill there.
    ASSERT_TRUE(window->FloodFill(150, 50, LogoColour(9), 0, 2, false, TRect{100, 0, 200, 100}));
    EXPECT_EQ(Pixel(Picture(), 150, 100), White) << "confined to the region";
    EXPECT_EQ(Pixel(Picture(), 104, 4), Device(LogoColour(9))) << "cross hatch on the 8-pixel grid";
    EXPECT_EQ(Pixel(Picture(), 105, 5), White);

    const std::vector<TPoint> triangle = {{120, 110}, {190, 110}, {155, 145}};
    // A filled polygon reaches both surfaces at once, unlike a flood fill. Its edge takes the
    // pen's colour and its inside the given one.
    window->DrawPolygon(triangle, LogoColour(10), 0, false, std::nullopt);
    EXPECT_EQ(Pixel(Picture(), 155, 120), Device(LogoColour(10)));
    EXPECT_EQ(Pixel(WindowImage(), 155, 120), Device(LogoColour(10)));
    EXPECT_EQ(Pixel(Picture(), 155, 110), Black) << "bordered by the pen";
}

TEST_F(GraphWindowTest, TextOnBothSurfaces)
{
    SetOuterSize(150, 120);
    window->ScrollTo(20, 10);
    // Read back because ScrollTo may clamp, and the comparison below depends on the true shift.
    const TPoint scroll = window->ScrollOrigin();
    window->SetPenColour(LogoColour(4));
    TTextRequest request;
    request.Face = "Sans";
    request.Size = 12;
    window->BeginText(40, 40, request, std::nullopt);
    window->DrawLabelText("Logo");
    const TTextMeasure measure = window->MeasureText(request, "Logo");
    ASSERT_GT(measure.Width, 0);
    ASSERT_GT(measure.Height, 0);
    int inked = 0;
    for (int y = 40; y < 40 + measure.Height; ++y)
        for (int x = 40; x < 40 + measure.Width; ++x) {
            const uint32_t p = Pixel(Picture(), x, y);
            // Each pixel is either paper or pen, so the text is drawn without smoothing, and both
            // surfaces must agree on it.
            ASSERT_TRUE(p == White || p == Device(LogoColour(4)));
            inked += p != White;
            ASSERT_EQ(Pixel(WindowImage(), x - scroll.X, y - scroll.Y), p) << x << ", " << y;
        }
    // Without this a text that drew nothing would pass the loop.
    EXPECT_GT(inked, 0);
    EXPECT_EQ(Pixel(Picture(), 40 + measure.Width + 2, 40 + measure.Height / 2), White);
}

TEST_F(GraphWindowTest, TextAtMinus90IsTextAt270)
{
    TTextRequest request;
    request.Face = "Sans";
    request.Size = 10;
    request.Angle = -90;
    window->BeginText(100, 20, request, std::nullopt);
    window->DrawLabelText("Kes");
    // A real copy, since the page is cleaned and drawn on again before the comparison.
    const QImage minus = Picture().copy();
    window->clean();
    request.Angle = 270;
    window->BeginText(100, 20, request, std::nullopt);
    window->DrawLabelText("Kes");
    EXPECT_EQ(Picture(), minus);
    request.Angle = 1e30L;
    window->BeginText(100, 20, request, std::nullopt);  // a huge angle is folded, not looped
}

TEST_F(GraphWindowTest, ResetPaletteKeepsTheBackgroundColour)
{
    BackgroundColour = PaletteIndexColour(4);
    window->SetBackground(BackgroundColour, true);
    window->SetPenColour(LogoColour(9));
    // The pen returns to colour 0, while the background must stay at 4 and still be what clean
    // fills the page with.
    resetpalette(true);
    EXPECT_EQ(window->PenColour(), LogoColour(0));
    EXPECT_EQ(window->Background(), LogoColour(4));
    window->clean();
    EXPECT_EQ(Pixel(Picture(), 10, 10), Device(LogoColour(4)));
    // The same pixel read two ways: the image gives its device value, GetPicturePixel the palette
    // colour.
    EXPECT_EQ(window->GetPicturePixel(10, 10), PaletteIndexColour(4));
}

TEST_F(GraphWindowTest, CaptureAndStamp)
{
    // The page's columns end at PageWidth - 1, so this rectangle starts on the first column
    // outside and has nothing to capture.
    EXPECT_EQ(window->CapturePicture(PageWidth, 0, PageWidth + 10, 10, 0).Colour, 0)
        << "a capture right of the picture gives no bitmap";
    EXPECT_EQ(window->CapturePicture(0, PageHeight, 10, PageHeight + 10, 0).Colour, 0);

    // A ring: its inside stays opaque in mask mode 2 only.
    const std::vector<TPoint> ring = {{10, 10}, {30, 10}, {30, 30}, {10, 30}, {10, 10}};
    window->SetPenColour(LogoColour(4));
    window->DrawPolygon(ring, 0, 0, true, std::nullopt);
    struct Case {
        uint8_t mode;
        bool insideOpaque;
    };
    for (const Case c : {Case{0, false}, Case{2, true}}) {
        // The corners are inclusive, and the ring runs along the edge of the bitmap. Bitmap (10,
        // 10) is page (20, 20), the middle of the inside.
        const TCapturedBitmaps captured = window->CapturePicture(10, 10, 30, 30, c.mode);
        ASSERT_NE(captured.Mask, 0);
        const QImage& mask = *GraphicsObjects().Bitmap(captured.Mask);
        EXPECT_EQ(mask.constScanLine(0)[0], 0) << "the ring is opaque";
        // In the mask 0 means opaque. Where the mask lets the ground through, the colour bitmap is
        // black instead of the paper colour.
        EXPECT_EQ(mask.constScanLine(10)[10] == 0, c.insideOpaque) << "mode " << int(c.mode);
        EXPECT_EQ(Pixel(*GraphicsObjects().Bitmap(captured.Colour), 10, 10), c.insideOpaque ? White : Black);
        // The caller owns both bitmaps and must delete them.
        DeleteObject(captured.Colour);
        DeleteObject(captured.Mask);
    }

    // Reaches five pixels past the corner: bitmap (0, 0) is page (195, 145) and (9, 9) is page
    // (204, 154), beyond the picture. Mode 1 gives no mask.
    const TCapturedBitmaps edge =
        window->CapturePicture(PageWidth - 5, PageHeight - 5, PageWidth + 4, PageHeight + 4, 1);
    ASSERT_NE(edge.Colour, 0);
    EXPECT_EQ(edge.Mask, 0);
    EXPECT_EQ(Pixel(*GraphicsObjects().Bitmap(edge.Colour), 9, 9), Black) << "beyond the picture is black";
    EXPECT_EQ(Pixel(*GraphicsObjects().Bitmap(edge.Colour), 0, 0), White);
    DeleteObject(edge.Colour);

    const TCapturedBitmaps stamp = window->CapturePicture(10, 10, 30, 30, 0);
    // The second flag decides whether the picture is drawn on as well. Here only the window image
    // changes.
    window->StampPicture(100, 60, stamp, true, false, std::nullopt, std::nullopt, nullptr);
    EXPECT_EQ(Pixel(WindowImage(), 100, 60), Device(LogoColour(4)));
    EXPECT_EQ(Pixel(Picture(), 100, 60), White) << "stamped on the window only";
    THandle cache = 0;
    // With a tint, a recoloured bitmap is left in cache. It belongs to the caller, who deletes it
    // below with the other two.
    window->StampPicture(100, 100, stamp, true, true, TTint{4, LogoColour(2)}, std::nullopt, &cache);
    EXPECT_NE(cache, 0);
    EXPECT_EQ(Pixel(Picture(), 100, 100), Device(LogoColour(2))) << "tinted";
    EXPECT_EQ(Pixel(WindowImage(), 100, 100), Device(LogoColour(2)));
    EXPECT_EQ(Pixel(Picture(), 110, 110), White) << "the mask keeps the inside";
    for (THandle h : {stamp.Colour, stamp.Mask, cache})
        DeleteObject(h);
}

TEST_F(GraphWindowTest, ResizedAndReplacedPictures)
{
    window->DrawLine(0, 0, 10, 0, false);
    // The last argument keeps the old picture aside, and RestorePicture brings it back with its
    // size and its line.
    ASSERT_TRUE(window->ResizePicture(300, 250, true));
    EXPECT_EQ(Picture().size(), QSize(300, 250));
    EXPECT_EQ(Pixel(Picture(), 0, 0), White);
    EXPECT_FALSE(window->HorizontalBar()->isHidden()) << "the page outgrew the window";
    window->RestorePicture();
    EXPECT_EQ(Picture().size(), QSize(PageWidth, PageHeight));
    EXPECT_EQ(Pixel(Picture(), 0, 0), Black);

    const THandle detached = window->DetachPicture();
    ASSERT_NE(detached, 0);
    EXPECT_EQ(GraphicsObjects().Bitmap(detached)->size(), QSize(PageWidth, PageHeight));
    // A handle of 0 puts the detached page back, as the black pixel of the line shows.
    window->SetPicture(0, false);
    EXPECT_EQ(Pixel(Picture(), 0, 0), Black);

    const THandle mono = GraphicsObjects().CreateBitmap(NewMonoBitmap(50, 40));
    // The window takes over the bitmap, makes a colour picture from it and deletes the original,
    // so the caller must not use or delete mono afterwards.
    window->SetPicture(mono, true);
    EXPECT_EQ(Picture().size(), QSize(50, 40));
    EXPECT_EQ(Pixel(Picture(), 0, 0), Black) << "0 bits black";
    EXPECT_EQ(Pixel(WindowImage(), 0, 0), Black);
    EXPECT_FALSE(GraphicsObjects().KindOf(mono).has_value()) << "the one-bit bitmap is deleted";
}

TEST_F(GraphWindowTest, AWindowGivesBackEverythingItMade)
{
    window->BeginText(0, 0, TTextRequest{}, std::nullopt);  // the stock system font exists from now on
    // The first window goes before the count is taken, so that its own objects are not part of the
    // baseline.
    window.reset();
    const size_t before = GraphicsObjects().Count();
    std::unique_ptr<TGraphWindow> another(CreateGraphWindow(frame.get()));
    ASSERT_NE(another, nullptr);
    TTextRequest own;
    own.Face = "Sans";
    own.Size = 9;
    // Switching from an own font to the stock font and back makes the window replace its font
    // repeatedly. Each one it made, and the wide pen, must be gone when it closes.
    another->BeginText(0, 0, own, std::nullopt);
    another->BeginText(0, 0, TTextRequest{}, std::nullopt);
    another->BeginText(0, 0, own, std::nullopt);
    another->SetPenWidth(4);
    another.reset();
    EXPECT_EQ(GraphicsObjects().Count(), before);
}

}  // namespace

// Asking for the present size returns 2 and a new size returns 1, and even the first must apply
// the flags and lay out the window.
TEST_F(GraphWindowTest, SetPictureSizeAppliesTheFlagsAlsoForTheSameSize)
{
    int layouts = 0;
    // Both start as the opposite of what the first call asks for, so a flag that was not passed on
    // would show.
    bool centred = true, scrollable = false;
    // The layout reads the flags that the other request stores, so they must arrive first.
    // Otherwise the bar checked below would stay hidden.
    window->SetLayoutRequest([&] {
        ++layouts;
        window->FitGraphWindow(150, 100, centred, scrollable);
    });
    window->SetPageFlagsRequest([&](bool c, bool s) {
        centred = c;
        scrollable = s;
    });
    EXPECT_EQ(SetPictureSize({PageWidth, PageHeight, false, true}), 2);
    EXPECT_EQ(layouts, 1);
    EXPECT_FALSE(centred);
    EXPECT_TRUE(scrollable);
    EXPECT_FALSE(window->HorizontalBar()->isHidden()) << "a page larger than the area scrolls";

    // At 300 wide the page is larger than the area of 150, yet without the scroll flag no bar
    // appears.
    EXPECT_EQ(SetPictureSize({300, 50, false, false}), 1);
    EXPECT_EQ(window->PictureWidth(), 300);
    EXPECT_EQ(window->PictureHeight(), 50);
    EXPECT_TRUE(window->HorizontalBar()->isHidden());
    const TPageSize page = GetPictureSize();
    EXPECT_EQ((std::vector<int>{page.Width, page.Height, page.Centred, page.Scrollable}),
              (std::vector<int>{300, 50, 0, 0}));
    // Both requests refer to local variables, so they are removed before those go; the window
    // itself lives on until TearDown.
    window->SetLayoutRequest({});
    window->SetPageFlagsRequest({});
}

}  // namespace kestrando

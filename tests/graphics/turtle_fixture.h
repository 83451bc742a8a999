/*
 * Lets turtle tests run Logo lines against two plain images instead of a real window. The turtle
 * code calls the installed surface, which paints each pen line on both images and records lines,
 * invalidated rectangles and cleans for the test to inspect. The fixture brings up the GUI
 * application, interpreter, turtle unit, surface and primitives in that order, and detaches the
 * surface before the interpreter goes down. Its helpers read turtle state back out of the six-byte
 * reals, and pixels without their alpha.
 */
#pragma once
// A graphics window stand-in over two images, and the whole interpreter with
// the turtle primitives for the turtle tests.

#include <gtest/gtest.h>

#include <functional>
#include <string_view>
#include <vector>

#include "graphics/sprite_compositor.h"
#include "graphics/turtle_dispatch.h"
#include "graphics/turtle_graphics.h"
#include "graphics/turtle_list.h"
#include "graphics/turtle_surface.h"
#include "graphics/world_extents.h"
#include "interpreter/values/real6.h"
#include "platform/draw_context.h"
#include "platform/raster_target.h"
#include "tests/interpreter/interpreter_fixture.h"
#include "tests/support/test_application.h"

namespace kestrando {

namespace turtle_test {

// The picture and the window image of one size, scroll origin (0, 0) unless
// set; pen lines drawn on both with the raster layer.
class TTestSurface final : public TTurtleSurface {
public:
    TTestSurface(int width, int height) { Resize(width, height); }

    void Resize(int width, int height)
    {
        picture = NewColourBitmap(width, height);
        picture.fill(Qt::white);
        window = picture.copy();
    }

    QImage& Picture() override { return picture; }
    QImage& WindowImage() override { return window; }
    TPoint ScrollOrigin() const override { return scroll; }
    void InvalidateWindow(const TRect& rect) override { invalidated.push_back(rect); }

    // The line is recorded first and onLine runs last, so a handler already sees the finished
    // pixels on both images.
    void DrawPenLine(const TPenLine& line) override
    {
        lines.push_back(line);
        Draw(picture, line, {0, 0});
        Draw(window, line, scroll);
        if (onLine)
            onLine();
    }

    void Clean() override
    {
        ++cleans;
        picture.fill(QColor::fromRgb(0xFF000000u | DevicePixelOf(ColourToRgb(BackgroundColour), false)));
        window = picture.copy();
        // The rectangle's right and bottom edges are inclusive, hence the - 1.
        RedrawTurtlesInRect({0, 0, picture.width() - 1, picture.height() - 1});
    }

    QImage picture;
    QImage window;
    TPoint scroll;
    std::vector<TRect> invalidated;
    std::vector<TPenLine> lines;
    int cleans = 0;
    // Runs after each pen line, as a window handler would during a pump.
    std::function<void()> onLine;

private:
    static void Draw(QImage& image, const TPenLine& line, TPoint origin)
    {
        TDrawContext dc(&image);
        dc.SetOrigin(origin);
        // Wide lines are drawn solid whatever their pattern, and pattern numbers above 4 also
        // become solid instead of reaching the cast.
        const TPenStyle style = line.Width > 1 || line.Pattern > 4 ? TPenStyle::Solid : TPenStyle(line.Pattern);
        dc.SetPen(TPen{style, line.Width, line.Colour});
        dc.SetMix(line.Reverse ? TMix::Xor : TMix::Copy);
        if (line.Clip)
            dc.SetClip(*line.Clip);
        dc.MoveTo(line.X1, line.Y1);
        dc.LineTo(line.X2, line.Y2);
        // LineTo stops short of its end point, so the last pixel needs a one-pixel line of its
        // own. Painting it just once matters under Xor, where a second pass would undo the first.
        if (line.EndPixel) {
            dc.MoveTo(line.X2, line.Y2);
            dc.LineTo(line.X2 - 1, line.Y2);
        }
    }
};

inline void EnsureGuiApplication() { test_support::EnsureTestApplication(); }

class TurtleTest : public interpreter_test::InterpreterTest {
protected:
    void SetUp() override
    {
        EnsureGuiApplication();
        InterpreterTest::SetUp();
        InitTurtleUnit();
        InstallTurtleSurface(&surface);
        StartTurtleGraphics();
        InstallTurtlePrimitives();
    }

    void TearDown() override
    {
        // The installed pointer must not outlive the surface member, which is destroyed together
        // with this fixture.
        InstallTurtleSurface(nullptr);
        InterpreterTest::TearDown();
    }

    // Creates the turtle at (0, 0) with heading 0, hidden unless asked for.
    TValue Make(std::string_view name, bool shown = false)
    {
        const TValue t = CreateTurtle(name, 0, 0, 0, true, shown, false, false, "");
        EXPECT_NE(t, Nil);
        return t;
    }

    static TValue First() { return TurtleList; }
    static long double X(TValue t) { return FromReal6(Turtle(t).PosX); }
    static long double Y(TValue t) { return FromReal6(Turtle(t).PosY); }
    static long double H(TValue t) { return FromReal6(Turtle(t).Heading); }

    static QRgb Pixel(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFF; }

    TTestSurface surface{640, 480};
};

}  // namespace turtle_test

}  // namespace kestrando

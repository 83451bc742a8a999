/*
 * Checks how moves and turns change a turtle's stored position and heading, and which pen lines
 * they put on the picture. Most cases run Logo text through the interpreter and then compare
 * printed output, the turtle record, the recorded lines or single pixels. The folding functions
 * are also called directly and held against plain subtraction loops. On the 640 by 480 page,
 * turtle position (x, y) is pixel (319 + x, 239 - y), which explains the pixel numbers used
 * throughout.
 */
#include <cmath>
#include <cstring>

#include "graphics/headings.h"
#include "graphics/turtle_movement.h"
#include "turtle_fixture.h"

namespace kestrando {

namespace turtle_test {
namespace {

struct TLineCase {
    const char* Line;
    const char* Printed;
};

// Serves both TEST_P and TEST_F. GetParam may be called only from the TEST_P body, since the
// TEST_F cases run without a parameter.
class MotionLines : public TurtleTest, public ::testing::WithParamInterface<TLineCase> { };

TEST_P(MotionLines, PrintAsOnA640By480Page) { EXPECT_EQ(Output(GetParam().Line), GetParam().Printed); }

// Wrapping takes off the page's span, 639 across and 479 up: 1000 - 2 * 639 = -278 and 1000 - 2 *
// 479 = 42. The home case shows that home resets the position but keeps the heading of 45.
INSTANTIATE_TEST_SUITE_P(
    Moves, MotionLines,
    ::testing::Values(TLineCase{"cs rt 90 fd 1000 show xcor", "-278\n"}, TLineCase{"cs fd 1000 show ycor", "42\n"},
                      TLineCase{"rt 370 show heading", "10\n"}, TLineCase{"seth -90 show heading", "270\n"},
                      TLineCase{"rt 90 fd 100 show pos", "[100 0]\n"},
                      TLineCase{"repeat 4 [fd 100 rt 90] show pos show heading", "[0 0]\n0\n"},
                      TLineCase{"rt 45 fd 50 home show pos show heading", "[0 0]\n45\n"},
                      TLineCase{"setxy 30 -40 setx 5 show pos sety 7 show pos", "[5 -40]\n[5 7]\n"},
                      TLineCase{"setpos [12 13] bk 13 show pos", "[12 0]\n"}));

TEST_F(MotionLines, WrapDrawsThePiecesBetweenTheEdges)
{
    Run("cs rt 90 fd 1000");
    ASSERT_EQ(surface.lines.size(), 3u);
    // The pieces cover 320 + 639 + 41 = 1000 steps, and the last ends at pixel 41, which is 319 -
    // 278.
    const int expected[3][2] = {{319, 639}, {0, 639}, {0, 41}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(surface.lines[i].X1, expected[i][0]) << i;
        EXPECT_EQ(surface.lines[i].X2, expected[i][1]) << i;
        EXPECT_EQ(surface.lines[i].Y1, 239);
        EXPECT_EQ(surface.lines[i].Y2, 239);
    }
    EXPECT_EQ(X(First()), -278);
}

TEST_F(MotionLines, PenColourReachesTheEndPixelAndReverseOrUpDrawNothing)
{
    Run("cs setpc 4 fd 50");
    EXPECT_EQ(Pixel(surface.picture, 319, 239 - 50), 0xBF0000u);
    const QImage before = surface.picture.copy();
    // The pen is still down for home, but it retraces the red line in the same colour, so the
    // picture stays equal.
    Run("home pu fd 30 pd");
    EXPECT_EQ(surface.picture, before);
    // The reversing pen passes over the same pixels twice, and the second pass restores them.
    Run("px bk 30 fd 30");
    EXPECT_EQ(surface.picture, before);
}

TEST_F(MotionLines, WindowModeKeepsThePositionOffThePicture)
{
    // Clearing the lowest mode bit turns wrapping off.
    Turtle(First()).ModeFlags = Turtle(First()).ModeFlags & ~1;
    EXPECT_EQ(Output("pu fd 1000 pd show ycor"), "1000\n");
    const QImage before = surface.picture.copy();
    Run("bk 1000");
    EXPECT_EQ(Y(First()), 0);
    for (int y = 0; y < 240; ++y)
        EXPECT_EQ(Pixel(surface.picture, 319, y), 0u) << y;
    EXPECT_NE(surface.picture, before);
    // The line starts at y = 1000, far above the picture, yet the coordinates handed to the
    // surface must stay within the limit.
    for (const TPenLine& line : surface.lines) {
        EXPECT_LE(std::abs(line.Y1), PenLineLimit);
        EXPECT_LE(std::abs(line.Y2), PenLineLimit);
    }
}

TEST_F(MotionLines, AFarOffSegmentShowsItsVisiblePart)
{
    Turtle(First()).ModeFlags = Turtle(First()).ModeFlags & ~1;
    Run("pu setxy 1e30 1e29 pd home");
    // The line of slope 1/10 through the origin leaves at x = 320, y = 32.
    EXPECT_EQ(Pixel(surface.picture, 639, 239 - 32), 0u);
    EXPECT_EQ(Pixel(surface.picture, 319 + 100, 239 - 10), 0u);
    EXPECT_EQ(Pixel(surface.picture, 319 - 10, 239), 0xFFFFFFu);
}

TEST_F(MotionLines, WrapRectangleKeepsTheTurtleInsideItsSquare)
{
    TTurtle& t = Turtle(First());
    t.WindowMode = 1;
    // The square spans 100 units each way, so 150 folds to 150 - 200 = -50 and 250 to 250 - 200 =
    // 50.
    const int16_t rect[4] = {0, 0, 99, -99};
    std::memcpy(t.WindowRect, rect, sizeof rect);
    Run("fd 150");
    EXPECT_EQ(Y(First()), -50);
    EXPECT_EQ(X(First()), 0);
    Run("rt 90 fd 250");
    EXPECT_EQ(X(First()), 50);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            if (Pixel(surface.picture, x, y) != 0xFFFFFFu) {
                EXPECT_TRUE(x >= 319 && x < 419 && y >= 239 && y < 339) << x << "," << y;
            }
}

// The loops that the folding stands for, for values where they end.
long double LoopHeading(long double h)
{
    while (h < 0)
        h += 360;
    // This loop must come second: -1e-20 + 360 rounds to exactly 360, which has to become 0.
    while (h >= 360)
        h -= 360;
    return h;
}

long double LoopCoordinate(long double x, long double min, long double max)
{
    // Both ends belong to the range, so 959 - 639 = 320 stays at 320 and is not folded on to -319.
    while (x > max)
        x -= max - min;
    while (x < min)
        x += max - min;
    return x;
}

TEST(Folding, HeadingsFoldAsTheLoopsWould)
{
    for (long double h :
         {370.0L, -90.0L, 720.0L, -720.0L, 359.5L, -1e-20L, 12345.678L, -9876.54321L, 0.0L, 360.0L, 1e7L + 0.1L})
        EXPECT_EQ(FoldHeading(h), LoopHeading(h)) << double(h);
    // The loops cannot serve as a reference here, because subtracting 360 from 1e30 is lost in
    // rounding; only the range is checked.
    for (long double h : {1e30L, -1e30L, 1.7e38L, -1.7e38L}) {
        const long double f = FoldHeading(h);
        EXPECT_GE(f, 0);
        EXPECT_LT(f, 360);
    }
}

TEST(Folding, CoordinatesFoldAsTheLoopsWould)
{
    for (long double x : {1000.0L, -1000.0L, 320.0L, -319.0L, 959.0L, -958.0L, 12345.6789L, -7654321.25L, 320.5L})
        EXPECT_EQ(FoldCoordinate(x, -319, 320), LoopCoordinate(x, -319, 320)) << double(x);
    EXPECT_EQ(FoldCoordinate(959, -319, 320), 320);
    EXPECT_EQ(FoldCoordinate(-958, -319, 320), -319);
    for (long double x : {1e22L, -1e22L, 1e30L, -1.7e38L}) {
        const long double f = FoldCoordinate(x, -319, 320);
        EXPECT_GE(f, -319);
        EXPECT_LE(f, 320);
    }
}

TEST_F(MotionLines, HugeDistancesAndAnglesClampAndEnd)
{
    Run("fd 1e39");
    EXPECT_GE(Y(First()), WorldExtents.Bottom);
    EXPECT_LE(Y(First()), WorldExtents.Top);
    EXPECT_LE(surface.lines.size(), MaxWrapPieces());

    surface.lines.clear();
    Run("cs rt 33 fd 1e30");
    EXPECT_LE(surface.lines.size(), MaxWrapPieces() + 1);
    EXPECT_GE(X(First()), WorldExtents.Left);
    EXPECT_LE(X(First()), WorldExtents.Right);

    Run("cs");
    Turtle(First()).ModeFlags = Turtle(First()).ModeFlags & ~1;
    Run("fd 1e39");
    EXPECT_EQ(Y(First()), FromReal6(ClampToReal6(1.7e38L)));
    Run("bk 1e39 bk 1e39");
    EXPECT_EQ(Y(First()), -FromReal6(ClampToReal6(1.7e38L)));

    // With this set the heading is clamped to the largest real instead of being folded below 360.
    Turtle(First()).PhaseFixed = 1;
    Run("rt 1e39");
    EXPECT_EQ(H(First()), FromReal6(ClampToReal6(1.7e38L)));
    EXPECT_EQ(Run("rt 1e39 show heading"), 0);
}

TEST_F(MotionLines, PositionsStayInTheSixByteForm)
{
    Run("rt 45 fd 100");
    // The two expected values differ by about 3.5e-10 although sine and cosine of 45 degrees are
    // equal, so neither may be replaced by the exact 70.71067811865.
    EXPECT_EQ(X(First()), RoundToReal6(70.710678118863143L));
    EXPECT_EQ(Y(First()), RoundToReal6(70.7106781185138971L));
    EXPECT_NE(X(First()), Y(First()));
    Run("cs");
    Run("rt 17 fd 33.3 lt 123.4 fd 77.7 rt 0.1 bk 12.5 setx 3.14159");
    const TValue t = First();
    EXPECT_EQ(X(t), RoundToReal6(X(t)));
    EXPECT_EQ(Y(t), RoundToReal6(Y(t)));
    EXPECT_EQ(H(t), RoundToReal6(H(t)));
    EXPECT_EQ(X(t), RoundToReal6(3.14159L));
}

}  // namespace
}  // namespace turtle_test

}  // namespace kestrando

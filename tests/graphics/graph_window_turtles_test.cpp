// The turtles drawing through the real graphics window.

#include <gtest/gtest.h>

#include <QWidget>

#include <memory>

#include "graphics/graph_window.h"
#include "tests/graphics/turtle_fixture.h"

namespace kestrando {

namespace {

// The fixture shows a real window on a frame and lets the tests compare two images: the picture,
// which holds what was drawn, and the window image, which adds the sprite. TearDown releases the
// window before the frame, because a Qt parent deletes the children it still has and the
// unique_ptr would then delete the window a second time.
class GraphWindowTurtlesTest : public turtle_test::TurtleTest {
protected:
    void SetUp() override
    {
        TurtleTest::SetUp();
        frame = std::make_unique<QWidget>();
        frame->resize(700, 560);
        frame->show();
        window.reset(CreateGraphWindow(frame.get()));
        ASSERT_NE(window, nullptr);
        window->show();
        ASSERT_TRUE(window->ResizePicture(640, 480, false));
        // Two pixels more each way than the 640 x 480 picture, so the whole picture is in view and
        // the window image can be compared with it pixel by pixel.
        window->resize(642, 482);
        RedrawAllTurtles();
    }

    void TearDown() override
    {
        window.reset();
        frame.reset();
        TurtleTest::TearDown();
    }

    std::unique_ptr<QWidget> frame;
    std::unique_ptr<TGraphWindow> window;
};

TEST_F(GraphWindowTurtlesTest, PenPathsOnBothSpritesOnTheWindowOnly)
{
    ASSERT_EQ(Run("cs st setpc 4 fd 50"), 0);
    // Both references follow the live images, so the checks after later Run calls see the new
    // contents without fetching them again.
    const QImage& picture = window->Picture();
    const QImage& shown = window->WindowImage();
    const QRgb red = LogoColour(4);
    // qRgb sets the alpha byte to 0xFF; the mask drops it so that the value compares equal to what
    // Pixel returns.
    const QRgb redPixel = qRgb(RedOf(red), GreenOf(red), BlueOf(red)) & 0xFFFFFF;
    // The turtle starts at pixel (319, 239) and faces up, so 50 steps end at y = 239 - 50 = 189.
    EXPECT_EQ(Pixel(picture, 319, 189), redPixel) << "the end pixel";
    EXPECT_EQ(Pixel(picture, 319, 239), redPixel) << "the start";

    int spritePixels = 0;
    // A 60 x 60 square around the end pixel, large enough to hold the sprite. Each pixel where the
    // two images differ belongs to the sprite.
    for (int y = 160; y < 220; ++y)
        for (int x = 290; x < 350; ++x) {
            const QRgb p = Pixel(picture, x, y);
            ASSERT_TRUE(p == 0xFFFFFF || p == redPixel) << "the picture holds only the pen path at " << x << ", " << y;
            spritePixels += Pixel(shown, x, y) != p;
        }
    EXPECT_GT(spritePixels, 0) << "the window image shows the sprite";

    ASSERT_EQ(Run("ht"), 0);
    EXPECT_EQ(shown, picture) << "hidden, the window shows the picture alone";

    ASSERT_EQ(Run("st"), 0);
    // At 300 x 200 most of the counted square lies outside the window, so growing back has to
    // paint the sprite there anew; the same count as before shows that it came back whole.
    window->resize(300, 200);
    window->resize(642, 482);
    int afterResize = 0;
    for (int y = 160; y < 220; ++y)
        for (int x = 290; x < 350; ++x)
            afterResize += Pixel(window->WindowImage(), x, y) != Pixel(picture, x, y);
    EXPECT_EQ(afterResize, spritePixels) << "a resize shows the sprite again";

    // copy() takes the pixels themselves, so drawing into the live picture cannot alter the saved
    // one.
    const QImage before = picture.copy();
    ASSERT_EQ(Run("setpc 0 px fd 50"), 0);
    EXPECT_EQ(picture, before) << "a black reverse pen changes nothing";
}

TEST_F(GraphWindowTurtlesTest, AWideDotIsRoundAndTextAtHeading90InksBelow)
{
    ASSERT_EQ(Run("cs ht setpw 5 dot"), 0);
    const QImage& picture = window->Picture();
    auto inked = [&](int x, int y) { return Pixel(picture, x, y) != 0xFFFFFF; };
    int across = 0;
    for (int x = 310; x < 330; ++x)
        across += inked(x, 239);
    EXPECT_GE(across, 4);
    EXPECT_LE(across, 6);
    EXPECT_TRUE(inked(319, 239) && inked(319, 237) && inked(319, 241));
    // The points lie 3 left or 2 right of the centre and 2 above or below it. Pixel (319, 237)
    // straight above the centre is inked, so a square dot would fail here and a round one passes.
    for (const auto& [x, y] : {std::pair{316, 237}, {321, 237}, {316, 241}, {321, 241}})
        EXPECT_FALSE(inked(x, y)) << "round: the corner " << x << ", " << y << " stays clear";

    ASSERT_EQ(Run("cs rt 90 tt \"WWWW"), 0);
    int below = 0, above = 0, left = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            if (inked(x, y)) {
                // The limits leave some slack around the start pixel (319, 239), since letters may
                // reach a few pixels to either side of it.
                below += y > 245;
                above += y < 235;
                left += x < 300;
            }
    EXPECT_GT(below, 0) << "the text runs down the page";
    EXPECT_EQ(above, 0);
    EXPECT_EQ(left, 0);
}

TEST_F(GraphWindowTurtlesTest, StampsDrawTheShapeThroughItsMask)
{
    const QImage& picture = window->Picture();
    // Counts ink in the 31 x 31 square centred on (319, 239). A corner is a 3 x 3 block, for
    // example x 304 to 306 with y 224 to 226, where a shape drawn without its mask would leave
    // ink.
    auto inkAround = [&] {
        int ink = 0, cornerInk = 0;
        for (int y = 224; y <= 254; ++y)
            for (int x = 304; x <= 334; ++x) {
                const bool inked = Pixel(picture, x, y) != 0xFFFFFF;
                ink += inked;
                cornerInk += inked && (x < 307 || x > 331) && (y < 227 || y > 251);
            }
        return std::pair{ink, cornerInk};
    };
    // Both lines start with cs, so the second count holds nothing of the first, and both end with
    // the turtle hidden, so the window must equal the picture.
    for (const char* line : {"cs st stamp ht", "cs ht putimage getshape"}) {
        ASSERT_EQ(Run(line), 0) << line;
        const auto [ink, cornerInk] = inkAround();
        EXPECT_GT(ink, 20) << line << ": the shape is in the picture";
        EXPECT_EQ(cornerInk, 0) << line << ": the masked corners stay white";
        EXPECT_EQ(window->WindowImage(), picture) << line;
    }
}

}  // namespace

}  // namespace kestrando

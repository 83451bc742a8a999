/*
 * Drives a rectangle picker by calls instead of mouse events and checks what it leaves on screen.
 * The first Accept fixes one corner, MoveTo stretches the band to the opposite one, and then
 * either Cancel or a second Accept ends the picking.
 */
#include <gtest/gtest.h>

#include <QImage>

#include <memory>

#include "choosers/chooser_request.h"
#include "choosers/graph_pickers.h"
#include "graphics/graph_window.h"
#include "interpreter/vocabulary/primitive_codes.h"
#include "tests/graphics/turtle_fixture.h"

namespace kestrando {

namespace {

class RectPickerTest : public turtle_test::TurtleTest {
public:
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
        window->resize(642, 482);
    }

    void TearDown() override
    {
        // The window goes before the frame it was created in, because a QWidget deletes its
        // children and the window would then be destroyed twice.
        window.reset();
        frame.reset();
        TurtleTest::TearDown();
    }

    std::unique_ptr<QWidget> frame;
    std::unique_ptr<TGraphWindow> window;
};

}  // namespace

TEST_F(RectPickerTest, EscapeWithTheBandShownRestoresTheWindowImage)
{
    const QImage picture = window->Picture().copy();
    const QImage shown = window->WindowImage().copy();
    std::string text;
    auto* picker = new TRectPicker(text, CodeOf(TPrimitiveCode::OutsideP));
    picker->MoveTo({-10, 10});
    picker->Accept();
    picker->MoveTo({20, -5});
    ASSERT_TRUE(picker->BandShown());
    // The band is drawn on the window image only; the picture itself stays unchanged.
    EXPECT_NE(window->WindowImage(), shown);
    EXPECT_EQ(window->Picture(), picture);
    picker->Cancel();
    EXPECT_EQ(window->WindowImage(), shown);
    EXPECT_EQ(window->Picture(), picture);
    EXPECT_TRUE(text.empty());
}

TEST_F(RectPickerTest, AcceptingTakesTheBandBack)
{
    const QImage shown = window->WindowImage().copy();
    std::string text;
    auto* picker = new TRectPicker(text, CodeOf(TPrimitiveCode::InsideP));
    picker->MoveTo({-10, 10});
    picker->Accept();
    picker->MoveTo({20, -5});
    picker->Accept();
    EXPECT_EQ(window->WindowImage(), shown);
    // The text holds left, top, width and height: 20 - (-10) = 30 and 10 - (-5) = 15.
    EXPECT_EQ(text, "[-10 10 30 15]");
}

}  // namespace kestrando

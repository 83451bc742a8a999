// The ruler laid along a turtle: its readings and that it stays off the
// picture.

#include <gtest/gtest.h>

#include <QWidget>

#include <memory>

#include "graphics/graph_window.h"
#include "tests/graphics/turtle_fixture.h"

namespace kestrando {

namespace {

class GraphWindowRulerTest : public turtle_test::TurtleTest {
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
        // The border adds one pixel on each side, so the whole page shows unscrolled and the
        // window image can be compared with the picture.
        window->resize(642, 482);
        RedrawAllTurtles();
    }

    void TearDown() override
    {
        window.reset();
        frame.reset();
        TurtleTest::TearDown();
    }

    // Takes a client point, adds the border and converts to screen coordinates, which RulerReading
    // expects. No value means the point is off the ruler.
    std::optional<int> ReadingAt(int x, int y) const
    {
        return window->RulerReading(window->mapToGlobal(QPoint(x + 1, y + 1)));
    }

    std::unique_ptr<QWidget> frame;
    std::unique_ptr<TGraphWindow> window;
};

// At heading 90 the ruler runs along the row, so a reading is x minus the turtle's 319: 519 gives
// 200 and 169 gives -150. At 600 it would be 281, past the end.
TEST_F(GraphWindowRulerTest, AtHeading90ItReadsFromTheTurtle)
{
    ASSERT_EQ(Run("ht rt 90"), 0);
    // The turtle is hidden, so picture and window image start out equal and one copy serves for
    // both comparisons.
    const QImage before = window->Picture().copy();
    ASSERT_TRUE(window->ShowRulerAtTurtle(1));
    EXPECT_EQ(ReadingAt(319, 250), 0) << "at the turtle";
    EXPECT_EQ(ReadingAt(519, 250), 200) << "at the far end";
    EXPECT_EQ(ReadingAt(169, 250), -150) << "150 behind";
    EXPECT_EQ(ReadingAt(319, 230), std::nullopt) << "beside it";
    EXPECT_EQ(ReadingAt(600, 250), std::nullopt) << "beyond its end";
    EXPECT_EQ(window->Picture(), before) << "the ruler is not in the picture";
    EXPECT_NE(window->WindowImage(), before) << "but on the window";
    EXPECT_EQ(Pixel(window->WindowImage(), 402, 247), 0xFFFFFFu) << "a white band";

    window->HideRuler();
    EXPECT_EQ(window->WindowImage(), before);
    EXPECT_EQ(ReadingAt(319, 250), std::nullopt);
}

// With nobody told there is no turtle to lay the ruler along, and the call must return false
// without leaving an error for the next command.
TEST_F(GraphWindowRulerTest, NoToldTurtleLaysNoRuler)
{
    ASSERT_EQ(Run("tell []"), 0);
    EXPECT_FALSE(window->ShowRulerAtTurtle(1));
    EXPECT_EQ(Run("tell 0"), 0) << "no error stays pending";
}

}  // namespace

}  // namespace kestrando

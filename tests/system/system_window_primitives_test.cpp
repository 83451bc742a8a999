// The system primitives over the real clipboard, cursor and graphics window, offscreen.

#include <gtest/gtest.h>

#include <QClipboard>
#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMimeData>

#include <memory>

#include "graphics/graph_window.h"
#include "graphics/world_extents.h"
#include "system/system_window_primitives.h"
#include "tests/interpreter/interpreter_fixture.h"
#include "tests/support/test_application.h"

namespace kestrando {

namespace {

class SystemWindowPrimitivesTest : public interpreter_test::InterpreterTest {
protected:
    void SetUp() override
    {
        // Has to come before the first widget. The fixture's own setup and the window primitives
        // follow, since the tests run Logo lines through both.
        test_support::EnsureTestApplication();
        InterpreterTest::SetUp();
        InstallSystemWindowPrimitives();
        frame = std::make_unique<QWidget>();
        frame->resize(400, 300);
        frame->show();
        window.reset(CreateGraphWindow(frame.get()));
        ASSERT_NE(window, nullptr);
        window->show();
        // The picture is larger than the 120 x 100 window set next, which leaves it room to
        // scroll.
        ASSERT_TRUE(window->ResizePicture(200, 150, false));
        window->resize(120, 100);
        QCoreApplication::processEvents();
        // The middle of the 200 x 150 picture, so the turtle's origin lies at pixel (100, 75).
        PageOrigin = {100, 75};
    }

    void TearDown() override
    {
        // Deleted before the frame it was created in, because a Qt parent deletes its children and
        // the window would then be deleted twice.
        window.reset();
        frame.reset();
        InterpreterTest::TearDown();
    }

    std::unique_ptr<QWidget> frame;
    std::unique_ptr<TGraphWindow> window;
};

// The application's own format is shown by the name after its prefix, text as 1 and images as 2.
// The two image formats give a single 2, and the foreign format is left out.
TEST_F(SystemWindowPrimitivesTest, ClipboardListsEachFormatOnceInItsOrder)
{
    auto* data = new QMimeData;
    data->setData("application/x-kestrando-LOGOPROJECT", "p");
    data->setText("x");
    data->setData("image/png", "i");
    data->setData("image/bmp", "i");
    data->setData("application/x-other", "o");
    // The clipboard takes ownership of the data, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(data);
    EXPECT_EQ(Show("clipboard"), "[LOGOPROJECT 1 2]");
    QGuiApplication::clipboard()->clear();
    EXPECT_EQ(Show("clipboard"), "[]");
}

TEST_F(SystemWindowPrimitivesTest, ScreenPointsFollowTheScrolledPicture)
{
    const QPoint client = window->mapToGlobal(QPoint(0, 0));
    const auto Point = [](QPoint p) { return "[" + std::to_string(p.x()) + " " + std::to_string(p.y()) + "]"; };
    EXPECT_EQ(Show(".windowspos []"), Point(client));
    // The turtle's y axis points up: x is 100 + 10 = 110 and y is 75 - 20 = 55. The fraction of
    // 20.9 is cut off, as rounding to 21 would give 54.
    EXPECT_EQ(Show(".windowspos [10 20.9]"), Point(client + QPoint(110, 55)));
    window->ScrollTo(30, 20);
    ASSERT_EQ(window->ScrollOrigin(), (TPoint{30, 20}));
    // Scrolling by (30, 20) moves the same point to 110 - 30 = 80 and 55 - 20 = 35.
    EXPECT_EQ(Show(".windowspos [10 20]"), Point(client + QPoint(80, 35)));
    // Adding the origin would overflow 32 bits, so the results stay at the largest value instead
    // of wrapping round. The number 1e10 does not fit to begin with and is an error.
    EXPECT_EQ(Show(".windowspos [2147483647 -2147483647]"), "[2147483647 2147483647]");
    EXPECT_EQ(Run(".windowspos [1e10 0]"), 27);
    EXPECT_EQ(Run(".windowspos [1 2 3]"), 4354);
}

TEST_F(SystemWindowPrimitivesTest, SetMousePosMovesTheCursorToTheTurtlePoint)
{
    EXPECT_EQ(Run("setmousepos [10 20]"), 0);
    EXPECT_EQ(QCursor::pos(), window->mapToGlobal(QPoint(110, 55)));
    // Only the absence of an error is checked here, not where the cursor ends up.
    EXPECT_EQ(Run("setmousepos [2147483647 2147483647]"), 0);
    EXPECT_EQ(Run("setmousepos [1e10 0]"), 27);
    EXPECT_EQ(DatumText(), "[1e10 0]");
}

}  // namespace

}  // namespace kestrando

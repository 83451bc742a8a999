// Mouse input on the real graphics window: events for readkey, dragging
// turtles by hand and panning the page.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

#include <memory>
#include <vector>

#include "graphics/graph_window.h"
#include "graphics/mouse_events.h"
#include "interpreter/workspace/logo_options.h"
#include "tests/graphics/turtle_fixture.h"

namespace kestrando {

namespace {

class GraphWindowMouseTest : public turtle_test::TurtleTest {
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
        window->resize(642, 482);
        RedrawAllTurtles();
        RightClicks = 1;
    }

    void TearDown() override
    {
        window.reset();
        frame.reset();
        TurtleTest::TearDown();
    }

    // A mouse message at a client point (the window adds its border).
    void Send(QEvent::Type type, QPoint client, Qt::MouseButton button, Qt::MouseButtons held,
              Qt::KeyboardModifiers keys = Qt::NoModifier)
    {
        const QPointF local(client + QPoint(1, 1));
        QMouseEvent event(type, local, window->mapToGlobal(local), button, held, keys);
        QCoreApplication::sendEvent(window.get(), &event);
    }

    // Press, moves along the points, release, all with the button and keys.
    void Drag(Qt::MouseButton button, Qt::KeyboardModifiers keys, const std::vector<QPoint>& path)
    {
        Send(QEvent::MouseButtonPress, path.front(), button, button, keys);
        for (size_t i = 1; i < path.size(); ++i)
            Send(QEvent::MouseMove, path[i], Qt::NoButton, button, keys);
        Send(QEvent::MouseButtonRelease, path.back(), button, Qt::NoButton, keys);
    }

    std::unique_ptr<QWidget> frame;
    std::unique_ptr<TGraphWindow> window;
};

TEST_F(GraphWindowMouseTest, AClickIsAPressAndAReleaseForReadkey)
{
    Send(QEvent::MouseButtonPress, {120, 60}, Qt::LeftButton, Qt::LeftButton);
    Send(QEvent::MouseButtonRelease, {120, 60}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(Output("show readkey show readkey show mouse"), "0\n-2\n[-199 179]\n");
}

TEST_F(GraphWindowMouseTest, ShiftRightDragMovesThePenDownTurtleInOneStraightLine)
{
    ASSERT_EQ(Run("cs st pd"), 0);
    const QPoint start(319, 239);
    Drag(Qt::RightButton, Qt::ShiftModifier, {start, start + QPoint(40, 0), start + QPoint(40, 30)});
    EXPECT_EQ(Output("show pos"), "[40 -30]\n");
    ASSERT_EQ(Run("ht"), 0);
    const QImage& picture = window->Picture();
    EXPECT_NE(Pixel(picture, 319 + 20, 239 + 15), 0xFFFFFFu) << "the straight line from start to end";
    EXPECT_EQ(Pixel(picture, 319 + 40, 239), 0xFFFFFFu) << "the corner of the mouse path stays untouched";

    ASSERT_EQ(Run("cs st"), 0);
    RightClicks = 0;
    Drag(Qt::RightButton, Qt::ShiftModifier, {start, start + QPoint(40, 30)});
    EXPECT_EQ(Output("show pos"), "[0 0]\n") << "right clicks off";

    RightClicks = 1;
    window->BeginTurtleMoveMode();
    EXPECT_TRUE(window->InMoveMode());
    Drag(Qt::LeftButton, Qt::NoModifier, {start, start + QPoint(40, 0), start + QPoint(40, 30)});
    EXPECT_FALSE(window->Dragging());
    EXPECT_EQ(Output("show pos"), "[40 -30]\n") << "move mode, then a left drag";
}

TEST_F(GraphWindowMouseTest, ADragEndsWhenItsTurtleIsErased)
{
    ASSERT_EQ(Run("(maketurtle \"a [0 0 0 st]) tell \"a"), 0);
    Send(QEvent::MouseButtonPress, {319, 239}, Qt::RightButton, Qt::RightButton, Qt::ShiftModifier);
    ASSERT_TRUE(window->Dragging());
    const TValue a = Turtle(TurtleList).Next;
    EXPECT_EQ(MouseTurtle, a);
    ASSERT_EQ(Run("eraseturtle \"a"), 0);
    Send(QEvent::MouseMove, {340, 239}, Qt::NoButton, Qt::RightButton, Qt::ShiftModifier);
    EXPECT_FALSE(window->Dragging());
    EXPECT_EQ(MouseTurtle, Nil);
}

TEST_F(GraphWindowMouseTest, CtrlRightDragPansAScrolledPage)
{
    ASSERT_TRUE(window->ResizePicture(1200, 900, false));
    window->FitGraphWindow(642, 482, false, true);
    window->ScrollTo(100, 100);
    Drag(Qt::RightButton, Qt::ControlModifier, {{200, 200}, {185, 190}, {170, 180}});
    EXPECT_EQ(window->ScrollOrigin(), (TPoint{130, 120}));
}

TEST_F(GraphWindowMouseTest, MousestateReadsTheKeysAndTheCursorNow)
{
    window->SetInputStateReader({[] { return Qt::KeyboardModifiers(Qt::ShiftModifier); },
                                 [this] { return window->mapToGlobal(QPoint(21, 11)); }});
    Send(QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(Output("show mousestate"), "[1 2 [-299 229]]\n");
}

}  // namespace

}  // namespace kestrando

// Mouse input on the real graphics window: events for readkey, dragging
// turtles by hand and panning the page.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <vector>

#include "graphics/box_mouse.h"
#include "graphics/graph_window.h"
#include "graphics/mouse_events.h"
#include "interpreter/workspace/logo_options.h"
#include "platform/code_page.h"
#include "tests/graphics/turtle_fixture.h"
#include "texts/ui_strings.h"
#include "windows/main_commands.h"

namespace kestrando {

namespace {

// A stand-in for the box turtles: one slider, the turtle "s", whose track
// is hit left of the knob and whose knob lies at the turtle's point.
struct TBoxDouble {
    int steps = 0;
    int drags = 0;
    int edits = 0;
    // What the stubbed edit box reports back: true for an edit that altered the box.
    bool changed = true;

    // The hooks are global and hold this object's address, so it must not be moved and must
    // outlive its use by the window. The destructor takes them out again.
    void Install()
    {
        // Without a turtle "s" each point misses, so a test makes that turtle before it presses.
        // With it, x 250 gives part 2, the track, and x 319 gives KnobPart.
        BoxMouseHooks.BoxHitTest = [](int x, int, uint8_t& part) {
            TValue t = Nil;
            if (!LookupTurtle("s", t))
                return Nil;
            part = x < 300 ? 2 : KnobPart;
            return t;
        };
        BoxMouseHooks.SliderStep = [this](TValue, int, int) { ++steps; };
        BoxMouseHooks.SliderDrag = [this](TValue, int, int) -> uint8_t {
            ++drags;
            return 2;
        };
        BoxMouseHooks.BoxForEdit = [](TValue turtle) { return turtle; };
        BoxMouseHooks.BoxEditModal = [this](TValue, TValue) {
            ++edits;
            return changed;
        };
    }
    // Empties all the hooks at the end of the test body, before TearDown closes the window, so
    // none is left pointing at a dead object.
    ~TBoxDouble() { BoxMouseHooks = {}; }
};

class GraphWindowMouseTest : public turtle_test::TurtleTest {
public:
    // The picture is 640 by 480 and the window 642 by 482, one pixel of border on each side. The
    // whole page therefore fits without scroll bars, and client points equal page points. The
    // turtle's [0 0] lies at client (319, 239).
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
        // A global that one of the tests sets to 0, so it is put back for each test.
        RightClicks = 1;
    }

    // The window goes before the frame that is its parent. In the other order Qt would delete the
    // child with the frame, and the smart pointer would delete it a second time.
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
        // Client (0, 0) is widget (1, 1), because the one-pixel border belongs to the widget.
        const QPointF local(client + QPoint(1, 1));
        QMouseEvent event(type, local, window->mapToGlobal(local), button, held, keys);
        // sendEvent runs the handler before it returns, so a test can check the result on the next
        // line. The held buttons follow Qt's rule: a press includes its own button, a release no
        // longer does.
        QCoreApplication::sendEvent(window.get(), &event);
    }

    void SendRight(QPoint at)
    {
        Send(QEvent::MouseButtonPress, at, Qt::RightButton, Qt::RightButton);
        Send(QEvent::MouseButtonRelease, at, Qt::RightButton, Qt::NoButton);
    }

    // Press, moves along the points, release, all with the button and keys.
    void Drag(Qt::MouseButton button, Qt::KeyboardModifiers keys, const std::vector<QPoint>& path)
    {
        // The path needs at least one point. The last move already reaches the end point, so the
        // release adds no further movement.
        Send(QEvent::MouseButtonPress, path.front(), button, button, keys);
        for (size_t i = 1; i < path.size(); ++i)
            Send(QEvent::MouseMove, path[i], Qt::NoButton, button, keys);
        Send(QEvent::MouseButtonRelease, path.back(), button, Qt::NoButton, keys);
    }

    std::unique_ptr<QWidget> frame;
    std::unique_ptr<TGraphWindow> window;
};

// The click at (120, 60) reads as 120 - 319 = -199 and 239 - 60 = 179. The first readkey takes the
// press as 0 and the second takes the release as -2.
TEST_F(GraphWindowMouseTest, AClickIsAPressAndAReleaseForReadkey)
{
    Send(QEvent::MouseButtonPress, {120, 60}, Qt::LeftButton, Qt::LeftButton);
    Send(QEvent::MouseButtonRelease, {120, 60}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(Output("show readkey show readkey show mouse"), "0\n-2\n[-199 179]\n");
}

TEST_F(GraphWindowMouseTest, ShiftRightDragMovesThePenDownTurtleInOneStraightLine)
{
    ASSERT_EQ(Run("cs st pd"), 0);
    ASSERT_TRUE(window->SetMouseCursorShape(3));
    const QPoint start(319, 239);
    // The mouse goes right and then down, an L-shaped path. Screen y grows downwards and turtle y
    // upwards, so 30 pixels down ends at -30.
    Drag(Qt::RightButton, Qt::ShiftModifier, {start, start + QPoint(40, 0), start + QPoint(40, 30)});
    EXPECT_EQ(Output("show pos"), "[40 -30]\n");
    EXPECT_EQ(window->cursor().shape(), Qt::IBeamCursor) << "the cursor set before the drag comes back";
    ASSERT_EQ(Run("ht"), 0);
    const QImage& picture = window->Picture();
    // (20, 15) is the middle of the straight line from (0, 0) to (40, 30), a point the L-shaped
    // path never touches.
    EXPECT_NE(Pixel(picture, 319 + 20, 239 + 15), 0xFFFFFFu) << "the straight line from start to end";
    EXPECT_EQ(Pixel(picture, 319 + 40, 239), 0xFFFFFFu) << "the corner of the mouse path stays untouched";

    // Clearing sends the turtle home, so [0 0] after the next drag shows that it did not move.
    ASSERT_EQ(Run("cs st"), 0);
    RightClicks = 0;
    Drag(Qt::RightButton, Qt::ShiftModifier, {start, start + QPoint(40, 30)});
    EXPECT_EQ(Output("show pos"), "[0 0]\n") << "right clicks off";

    RightClicks = 1;
    // Move mode lets a plain left drag do what Shift and the right button did above.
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
    // The new turtle follows the first one in the list. Its value is read before the erase, while
    // the list still holds it.
    const TValue a = Turtle(TurtleList).Next;
    EXPECT_EQ(MouseTurtle, a);
    ASSERT_EQ(Run("eraseturtle \"a"), 0);
    // The drag is checked only after another move, the event at which the window must notice that
    // its turtle is gone.
    Send(QEvent::MouseMove, {340, 239}, Qt::NoButton, Qt::RightButton, Qt::ShiftModifier);
    EXPECT_FALSE(window->Dragging());
    EXPECT_EQ(MouseTurtle, Nil);
}

TEST_F(GraphWindowMouseTest, CtrlRightDragPansAScrolledPage)
{
    ASSERT_TRUE(window->ResizePicture(1200, 900, false));
    window->FitGraphWindow(642, 482, false, true);
    window->ScrollTo(100, 100);
    // The page follows the mouse, so the origin goes the other way: 30 left and 20 up turn (100,
    // 100) into (130, 120). The point in between must not be counted twice.
    Drag(Qt::RightButton, Qt::ControlModifier, {{200, 200}, {185, 190}, {170, 180}});
    EXPECT_EQ(window->ScrollOrigin(), (TPoint{130, 120}));
}

TEST_F(GraphWindowMouseTest, MousestateReadsTheKeysAndTheCursorNow)
{
    // The reader places the cursor at widget (21, 11), which is client (20, 10), or [-299 229].
    // The press at (5, 5) would read [-314 234], so the answer must come from the reader.
    window->SetInputStateReader({[] { return Qt::KeyboardModifiers(Qt::ShiftModifier); },
                                 [this] { return window->mapToGlobal(QPoint(21, 11)); }});
    Send(QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(Output("show mousestate"), "[1 2 [-299 229]]\n");
}

TEST_F(GraphWindowMouseTest, ATrackPressStepsOnceThenAt700MsThenEvery100Ms)
{
    ASSERT_EQ(Run("(maketurtle \"s [0 0 0 st])"), 0);
    TBoxDouble boxes;
    boxes.Install();
    // x 250 is left of 300, so the double reports the track and the first step comes with the
    // press itself.
    Send(QEvent::MouseButtonPress, {250, 239}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(boxes.steps, 1);
    ASSERT_NE(window->SliderRepeatTimer(), nullptr);
    EXPECT_TRUE(window->SliderRepeatTimer()->isActive());
    EXPECT_EQ(window->SliderRepeatTimer()->interval(), 700);
    // The repeat is called directly, so the test checks the timer's intervals without waiting for
    // them.
    window->RepeatSliderStep();
    EXPECT_EQ(boxes.steps, 2);
    EXPECT_EQ(window->SliderRepeatTimer()->interval(), 100);
    window->RepeatSliderStep();
    EXPECT_EQ(boxes.steps, 3);
    Send(QEvent::MouseButtonRelease, {250, 239}, Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(window->SliderRepeatTimer()->isActive());
    EXPECT_EQ(MouseTurtle, Nil);
    EXPECT_EQ(MouseEventQueue.Count, 0) << "a slider press is no mouse event";
}

TEST_F(GraphWindowMouseTest, AKnobDragThatChangesTheValueRecordsBoxEvents)
{
    ASSERT_EQ(Run("(maketurtle \"s [0 0 0 st])"), 0);
    TBoxDouble boxes;
    boxes.Install();
    Send(QEvent::MouseButtonPress, {319, 239}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(window->SliderPart(), 1);
    // x 319 hit the knob. The drag hook answers 2, and this one move leaves exactly one event in
    // the queue.
    Send(QEvent::MouseMove, {330, 239}, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(boxes.drags, 1);
    ASSERT_EQ(MouseEventQueue.Count, 1);
    EXPECT_EQ(MouseEventQueue.Slots[0].Kind, TMouseKind::Box);
    Send(QEvent::MouseButtonRelease, {330, 239}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(window->SliderPart(), 0);
}

TEST_F(GraphWindowMouseTest, ADoubleClickOnAChangedBoxRecordsABoxEventAtItsCorner)
{
    ASSERT_EQ(Run("(maketurtle \"s [0 0 0 st])"), 0);
    TBoxDouble boxes;
    boxes.Install();
    // The sprite's corner is read before the click, since the event must carry that corner and not
    // the clicked point.
    const TValue s = Turtle(TurtleList).Next;
    const int left = Turtle(s).SpriteRect[0], top = Turtle(s).SpriteRect[1];
    Send(QEvent::MouseButtonDblClick, {319, 239}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(boxes.edits, 1);
    ASSERT_EQ(MouseEventQueue.Count, 1);
    EXPECT_EQ(MouseEventQueue.Slots[0].Kind, TMouseKind::Box);
    EXPECT_EQ(MouseEventQueue.Slots[0].X, left);
    EXPECT_EQ(MouseEventQueue.Slots[0].Y, top);

    // Emptied first, so that a count of 0 can only mean the second edit recorded nothing.
    MouseEventQueue = {};
    boxes.changed = false;
    Send(QEvent::MouseButtonDblClick, {319, 239}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(boxes.edits, 2);
    EXPECT_EQ(MouseEventQueue.Count, 0) << "an unchanged box records nothing";
}

// The texts and commands of the pop-up menu that a right click opens, read
// while it is open; it is then closed without a choice.
struct TMenuSeen {
    // Command number and text in menu order, without the separators.
    std::vector<std::pair<uint16_t, QString>> items;
    std::vector<uint16_t> disabled;
};

// Opening the menu blocks inside SendRight, so the reader is queued first and runs from the menu's
// own event loop. It writes to seen by reference, which holds because it fires before SendRight
// returns. A choose of 0 closes the menu without a choice.
TMenuSeen OpenPopup(GraphWindowMouseTest& test, QPoint at, uint16_t choose = 0)
{
    TMenuSeen seen;
    QTimer::singleShot(0, [&seen, choose] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (const QAction* action : menu->actions()) {
            if (action->isSeparator())
                continue;
            seen.items.emplace_back(uint16_t(action->data().toUInt()), action->text());
            if (!action->isEnabled())
                seen.disabled.push_back(uint16_t(action->data().toUInt()));
        }
        // A second loop, so that the list is complete before the choice closes the menu.
        for (QAction* action : menu->actions())
            if (choose != 0 && action->data().toUInt() == choose) {
                menu->setActiveAction(action);
                QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                QCoreApplication::sendEvent(menu, &enter);
                return;
            }
        // Also reached when the wanted command is not in the menu; otherwise the menu would stay
        // open and the test would hang.
        menu->close();
    });
    test.SendRight(at);
    return seen;
}

TEST_F(GraphWindowMouseTest, ThePopupMenusOverATurtleAndOverThePage)
{
    ASSERT_EQ(Run("cs st pd"), 0);
    std::vector<uint16_t> commands;
    // The first hook receives the chosen command. The answer of the second decides the last item:
    // 302 here, 301 when it is true.
    window->SetMenuHooks({[&](uint16_t c) { commands.push_back(c); }, [] { return false; }});
    const TMenuSeen turtle = OpenPopup(*this, {319, 239});
    ASSERT_EQ(turtle.items.size(), 3u);
    EXPECT_EQ(turtle.items[0], (std::pair<uint16_t, QString>{351, CodePageToQString(UiString(39))}));
    EXPECT_EQ(turtle.items[1].first, 352);
    EXPECT_EQ(turtle.items[2], (std::pair<uint16_t, QString>{302, CodePageToQString(UiString(40))}));
    EXPECT_TRUE(commands.empty()) << "closed without a choice";
    EXPECT_EQ(MouseTurtle, Nil);

    // The clipboard is shared with the desktop, so it is emptied to make the state of command 215
    // certain.
    QGuiApplication::clipboard()->clear();
    const TMenuSeen page = OpenPopup(*this, {20, 20});
    ASSERT_EQ(page.items.size(), 4u);
    EXPECT_EQ(page.items[0].first, 350);
    EXPECT_EQ(page.disabled, std::vector<uint16_t>{215}) << "no bitmap on the clipboard";
}

TEST_F(GraphWindowMouseTest, ThePopupsPenAndMoveCommandsReachTheMainWindowsCommands)
{
    ASSERT_EQ(Run("cs st pd"), 0);
    std::vector<uint16_t> commands;
    // Records the command and then runs its registered handler, so the effect on the turtle can be
    // checked as well.
    window->SetMenuHooks({[&](uint16_t c) {
                              commands.push_back(c);
                              RegisteredMainCommand(c)(c);
                          },
                          [] { return true; }});
    const TMenuSeen seen = OpenPopup(*this, {319, 239}, 351);
    EXPECT_EQ(seen.items.back().first, 301) << "graphics only: split screen stays";
    EXPECT_EQ(commands, std::vector<uint16_t>{351});
    EXPECT_EQ(Output("show pen"), "penup\n");
    OpenPopup(*this, {319, 239}, 352);
    EXPECT_TRUE(window->InMoveMode());
}

}  // namespace

}  // namespace kestrando

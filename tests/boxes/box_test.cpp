// Box pictures and the slider operations over the turtle fixture: the
// variable w shown by the turtle w.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>

#include "console/console_host.h"
#include "graphics/box_mouse.h"
#include "graphics/boxes/box_drops.h"
#include "graphics/boxes/box_font.h"
#include "graphics/boxes/box_turtles.h"
#include "graphics/boxes/slider_interaction.h"
#include "graphics/boxes/step_dialog.h"
#include "graphics/mouse_events.h"
#include "graphics/turtle_shape.h"
#include "interpreter/heap/roots.h"
#include "interpreter/host/evaluator_hooks.h"
#include "interpreter/values/change_bits.h"
#include "platform/graphics_objects.h"
#include "platform/logo_colours.h"
#include "tests/graphics/turtle_fixture.h"
#include "windows/logo_dialog.h"
#include "windows/logo_windows.h"

namespace kestrando {

namespace {

// Starts each test with the turtle w shown in box mode and its object in box. A new value of w,
// given by make or SetBoxVariable, redraws the box, and the helpers below read the turtle afresh
// at every call.
class BoxTest : public turtle_test::TurtleTest {
protected:
    void SetUp() override
    {
        TurtleTest::SetUp();
        InstallBoxTurtles();
        // A root: the collector moves the turtle.
        Protect(box);
        ASSERT_EQ(Run("(maketurtle \"w) tell \"w st setboxmode \"true"), 0);
        ASSERT_TRUE(LookupTurtle("w", box));
    }

    void TearDown() override
    {
        // Takes off the one root that SetUp put on; the two must stay paired.
        Unprotect(1);
        // These hooks are globals and would outlive the test, so a later one without boxes would
        // still reach them.
        UpdateVariableBox = nullptr;
        BoxMouseHooks = {};
        TurtleTest::TearDown();
    }

    // Looked up again at every call, so after a new value of w it is the new picture that is read.
    const QImage& Picture() const { return *PhaseColourImage(PhaseOf(Turtle(box).Shape, 1)); }
    QRgb At(int x, int y) const { return Pixel(Picture(), x, y); }
    // Gives 0x00RRGGBB without alpha, the form At returns, so the two can be compared directly.
    static QRgb RgbOf(uint8_t n)
    {
        const TColourValue c = ColourToRgb(LogoColour(n));
        return QRgb(RedOf(c)) << 16 | QRgb(GreenOf(c)) << 8 | BlueOf(c);
    }
    // Whether a pixel of the colour lies in the rows from top, height high.
    bool RowsHold(int top, int height, QRgb colour) const
    {
        // The two outermost columns on each side are left out, so that the frame's own pixels are
        // not taken for text or title.
        for (int y = top; y < top + height; ++y)
            for (int x = 2; x < Picture().width() - 2; ++x)
                if (At(x, y) == colour)
                    return true;
        return false;
    }
    int Left() const { return Turtle(box).SpriteRect[0]; }
    int Top() const { return Turtle(box).SpriteRect[1]; }

    TValue box = Nil;
};

TEST_F(BoxTest, FrameAndTitleBar)
{
    // Five letters give a width of five cells plus 3, and one line of text gives a height of one
    // character row, the title bar and 4 more.
    ASSERT_EQ(Run("make \"w \"hello"), 0);
    const TBoxFontMetrics& f = BoxFont();
    EXPECT_EQ(Picture().width(), 5 * f.CharWidth + 3);
    EXPECT_EQ(Picture().height(), f.CharHeight + 4 + f.TitleHeight);
    EXPECT_EQ(At(0, 0), 0u);
    EXPECT_EQ(At(Picture().width() - 1, Picture().height() - 1), 0u);
    // qRgb sets the alpha byte, which At does not return, so it is masked off and 0x000080 is left
    // to compare.
    EXPECT_EQ(At(1, 3), qRgb(0, 0, 128) & 0xFFFFFF);
    EXPECT_TRUE(RowsHold(1, f.TitleHeight - 1, 0xFFFFFF));
    EXPECT_TRUE(RowsHold(f.TitleHeight + 2, f.CharHeight, 0));
}

TEST_F(BoxTest, TheMouseOverTheTitleBarIsRowZero)
{
    ASSERT_EQ(Run("make \"w \"hello"), 0);
    const TBoxFontMetrics& f = BoxFont();
    // Two pixels of frame, one whole cell and one pixel more: the mouse is in the second cell, and
    // columns count from 1.
    MouseX = int16_t(Left() + 2 + f.CharWidth + 1);
    MouseY = int16_t(Top() + 3);
    EXPECT_EQ(Show("getbox \"mouse"), "[2 0]");
    // Below the title bar and halfway down the first text row, which makes the row 1.
    MouseY = int16_t(Top() + 2 + f.TitleHeight + f.CharHeight / 2);
    EXPECT_EQ(Show("getbox \"mouse"), "[2 1]");
    // Six cells from the start of the text is past the five letters of hello, so there is no
    // position to give.
    MouseX = int16_t(Left() + 2 + 6 * f.CharWidth);
    EXPECT_EQ(Show("getbox \"mouse"), "[]");
}

TEST_F(BoxTest, ColourRunsAndTheTextOfABlackBox)
{
    // The brackets are made with char 91 and char 93, since written out they would start a list.
    // The first element becomes [2]ab [9] cd, where a bracketed number sets the colour of the text
    // after it; the second is plain.
    ASSERT_EQ(Run("setbox [pp 5 title 0 bg 0] make \"w (list (word char 91 2 char 93 \"ab char 32 char 91 9 char 93 "
                  "char 32 \"cd) \"plain)"),
              0);
    const int h = BoxFont().CharHeight;
    // Without a title bar the text starts at row 2. The first row holds both colours, but 9 does
    // not run on into the second, which is white on the black ground.
    EXPECT_TRUE(RowsHold(2, h, RgbOf(2)));
    EXPECT_TRUE(RowsHold(2, h, RgbOf(9)));
    EXPECT_FALSE(RowsHold(2 + h, h, RgbOf(9)));
    EXPECT_TRUE(RowsHold(2 + h, h, 0xFFFFFF));
}

TEST_F(BoxTest, TheLastLinesOfALongLineBox)
{
    ASSERT_EQ(Run("setbox [pp 4 size [0 5]] make \"w [1 2 3 4 5 6 7 8 9 10 11 12]"), 0);
    // Twelve elements are held to the five lines that size asks for, and the picture is five
    // character rows high, not twelve.
    EXPECT_EQ(Show("getbox \"asize"), "[3 5]");
    EXPECT_EQ(Picture().height(), 5 * BoxFont().CharHeight + 4 + BoxFont().TitleHeight);
}

TEST_F(BoxTest, ATransparentBoxHasAMask)
{
    ASSERT_EQ(Run("setbox [bg -1] make \"w \"x"), 0);
    const QImage* mask = PhaseMaskImage(PhaseOf(Turtle(box).Shape, 1));
    ASSERT_NE(mask, nullptr);
    // In the mask 0 is a drawn pixel and 0xFF a transparent one. The corner belongs to the frame;
    // the middle of the third row from the bottom is bare background.
    EXPECT_EQ(mask->pixel(0, 0) & 0xFF, 0u);
    EXPECT_EQ(mask->pixel(mask->width() / 2, mask->height() - 3) & 0xFF, 0xFFu);
}

TEST_F(BoxTest, TheKnobIsDrawnInTheShape)
{
    ASSERT_EQ(Run("setbox [pp 6 from [0 200]] make \"w 0"), 0);
    const int n = BoxFont().CharHeight;
    // The offsets count from the picture's corner, not from the page, so they go straight into At.
    // With w at 0, the low end of the range, the knob stands at the left, just inside the frame.
    const int x = Turtle(box).KnobOffsets[0], y = Turtle(box).KnobOffsets[1];
    EXPECT_EQ(x, 2);
    EXPECT_EQ(At(x, y), 0u);
    // The knob is a square of side n with a black outline, a dark edge at the bottom, a light one
    // at the top left and a plain face in the middle.
    EXPECT_EQ(At(x + 1, y + n - 2), RgbOf(8));
    EXPECT_EQ(At(x + 1, y + 2), RgbOf(15));
    EXPECT_EQ(At(x + n / 2, y + n / 2), RgbOf(7));
}

TEST_F(BoxTest, HoldingTheTrackStepsByOneThenByLargeSteps)
{
    ASSERT_EQ(Run("setbox [pp 6 from [0 200]] make \"w 0"), 0);
    // A point four pixels from the right edge and level with the knob; as w is 0 the knob is far
    // to the left, so the point lies on the track after it.
    const int x = Turtle(box).SpriteRect[2] - 4, y = Top() + Turtle(box).KnobOffsets[1] + 2;
    uint8_t part = 0;
    ASSERT_EQ(BoxHitTest(x, y, part), box);
    EXPECT_EQ(part, TrackAfterPart);
    std::vector<std::string> values;
    // The first ten steps add 1 each and bring w to 10; from the eleventh on a step adds 11,
    // giving 21 and 32.
    for (int i = 0; i < 12; ++i) {
        SliderStep(box, x, y);
        values.push_back(Show(":w"));
    }
    EXPECT_EQ(values, (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "21", "32"}));
    // The left end is not in the part that is held, so w stays at 32. This also ends the run of
    // large steps: back on the track, the next step adds 1 again and gives 33.
    SliderStep(box, Left() + 3, y);
    EXPECT_EQ(Show(":w"), "32");
    SliderStep(box, x, y);
    EXPECT_EQ(Show(":w"), "33");
}

TEST_F(BoxTest, AWordStepsFromBesideTheEnds)
{
    ASSERT_EQ(Run("setbox [pp 6 from [0 200]] make \"w 0"), 0);
    const int after = Turtle(box).SpriteRect[2] - 4, y = Top() + Turtle(box).KnobOffsets[1] + 2;
    uint8_t part = 0;
    // Stands for the press that begins the hold, made while w is still a number; the part it
    // reports is not needed here.
    BoxHitTest(after, y, part);
    // Written straight into the symbol instead of through make. The word is no number to step
    // from, and a step on the track after the knob then takes w to the upper end, 200.
    Symbol(FindWord("w")).Value = MakeWord("abc");
    SliderStep(box, after, y);
    EXPECT_EQ(Show(":w"), "200");
}

TEST_F(BoxTest, TheKnobDraggedToTheEndLeavesTheMaximum)
{
    ASSERT_EQ(Run("setbox [pp 6 from [0 200]] make \"w 0"), 0);
    const int kx = Left() + Turtle(box).KnobOffsets[0], ky = Top() + Turtle(box).KnobOffsets[1];
    uint8_t part = 0;
    ASSERT_EQ(BoxHitTest(kx + 1, ky + 1, part), box);
    ASSERT_EQ(part, KnobPart);
    // The right edge of the sprite is as far as the knob can go. The drag that changes w to 200
    // returns 2; the same drag again finds nothing to change and returns 1.
    EXPECT_EQ(SliderDrag(box, Turtle(box).SpriteRect[2], ky + 1), 2);
    EXPECT_EQ(Show(":w"), "200");
    EXPECT_EQ(SliderDrag(box, Turtle(box).SpriteRect[2], ky + 1), 1);
}

TEST_F(BoxTest, AnOrdinaryTurtleOverASliderTakesTheHit)
{
    ASSERT_EQ(Run("setbox [pp 6 from [0 200]] make \"w 0"), 0);
    const int x = Turtle(box).SpriteRect[2] - 4, y = Top() + Turtle(box).KnobOffsets[1] + 2;
    ASSERT_EQ(Run("(maketurtle \"t) tell \"t st"), 0);
    TValue t;
    ASSERT_TRUE(LookupTurtle("t", t));
    // The sprite of t is set by hand to a small square around the point, so that it covers the
    // track wherever its shape really stands. The slider below must then not be found.
    Turtle(t).SpriteRect[0] = int16_t(x - 2);
    Turtle(t).SpriteRect[1] = int16_t(y - 2);
    Turtle(t).SpriteRect[2] = int16_t(x + 2);
    Turtle(t).SpriteRect[3] = int16_t(y + 2);
    uint8_t part = 0;
    EXPECT_EQ(BoxHitTest(x, y, part), Nil);
}

TEST_F(BoxTest, OnlyEditableBoxesWithValuesAreEdited)
{
    // The box exists but w has no value yet, so there is nothing to edit.
    EXPECT_EQ(BoxForEdit(box), Nil);
    ASSERT_EQ(Run("make \"w [hello]"), 0);
    // The answer is the word whose value is edited, not the turtle that shows it.
    EXPECT_EQ(BoxForEdit(box), FindWord("w"));
    ASSERT_EQ(Run("setbox [edit 0]"), 0);
    EXPECT_EQ(BoxForEdit(box), Nil);
}

TEST_F(BoxTest, AStoredValueIsNewOnlyWithoutAValueBefore)
{
    // Rooted because the same value is stored twice and the collector may move it in between.
    LocalRoot value = MakeWord("x");
    SetBoxVariable("w", value);
    EXPECT_TRUE(Symbol(FindWord("w")).ChangeBits & ValueNew);
    // Cleared by hand, so that the check after the second store sees just what that store sets.
    Symbol(FindWord("w")).ChangeBits = 0;
    SetBoxVariable("w", value);
    EXPECT_FALSE(Symbol(FindWord("w")).ChangeBits & ValueNew);
    EXPECT_EQ(Show("getbox \"asize"), "[3 1]");
}

}  // namespace

// The AND plane of the drag cursor of a name, rows from top on.
QImage DragCursorRows(std::string_view name, int top)
{
    const THandle cursor = MakeDragCursor(name);
    const TCursorShape* shape = GraphicsObjects().Cursor(cursor);
    EXPECT_NE(shape, nullptr) << name;
    // Copied before the cursor is deleted, since the shape belongs to the cursor. A missing shape
    // gives an empty image, and the test goes on after the failed expectation.
    const QImage rows =
        shape ? shape->AndPlane.copy(0, top, shape->AndPlane.width(), shape->AndPlane.height() - top) : QImage();
    DeleteObject(cursor);
    return rows;
}

TEST_F(BoxTest, TheDragCursorCarriesTheFirstFourCharactersBelowTheArrow)
{
    // Row 17 is where the name begins. Cutting position to posi leaves these rows equal, while
    // each shorter name changes them.
    EXPECT_EQ(DragCursorRows("position", 17), DragCursorRows("posi", 17));
    EXPECT_NE(DragCursorRows("posi", 17), DragCursorRows("pos", 17));
    EXPECT_NE(DragCursorRows("pos", 17), DragCursorRows("", 17));
    // The 17 rows above hold the arrow and must not depend on the name.
    EXPECT_EQ(DragCursorRows("position", 0).copy(0, 0, 32, 17), DragCursorRows("", 0).copy(0, 0, 32, 17));
    const THandle cursor = MakeDragCursor("x");
    ASSERT_NE(GraphicsObjects().Cursor(cursor), nullptr);
    EXPECT_EQ(GraphicsObjects().Cursor(cursor)->HotX, 0);
    EXPECT_EQ(GraphicsObjects().Cursor(cursor)->HotY, 0);
    DeleteObject(cursor);
}

TEST_F(BoxTest, ABoxIsMadeAtThePoint)
{
    ASSERT_EQ(Run("make \"speed 3"), 0);
    // Page rows grow downwards and turtle coordinates upwards, so 30 rows above the origin is a y
    // of 30 in pos.
    CreateBoxAtPoint("speed", {PageOrigin.X + 20, PageOrigin.Y - 30});
    EXPECT_EQ(ErrorCode, 0);
    ASSERT_EQ(Run("tell \"speed"), 0);
    EXPECT_EQ(Show("(list pos getbox \"pp shown? penstate)"), "[[20 30] 1 true [pu 0 1 0]]");
    // Of these 21 letters the turtle's name keeps the first 16, up to p.
    CreateBoxAtPoint("abcdefghijklmnopqrstu", {PageOrigin.X, PageOrigin.Y});
    EXPECT_EQ(ErrorCode, 0);
    EXPECT_EQ(Show("last allturtles"), "abcdefghijklmnop");
}

// Goes on in every step dialog as the user would, once it shows: records where it showed
// and first does the action.
class TStepUser final : public QObject {
public:
    // A filter on the application sees the events of every widget, which is how a dialog opened in
    // the middle of Run can be reached.
    TStepUser() { qApp->installEventFilter(this); }
    ~TStepUser() override { qApp->removeEventFilter(this); }

    std::vector<QPoint> places;
    std::function<void(QDialog&)> action;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* dialog = qobject_cast<TLogoDialog*>(watched);
        if (event->type() != QEvent::Show || !dialog)
            return false;
        places.push_back(dialog->pos());
        // The dialog may be gone before the queued call runs, or after the action, so the pointer
        // is tested before each use.
        const QPointer<QDialog> shown(dialog);
        // Queued, so that the dialog has finished showing and is in its own event loop when it is
        // moved or accepted.
        QMetaObject::invokeMethod(
            dialog,
            [this, shown] {
                if (shown && action)
                    action(*shown);
                if (shown)
                    shown->accept();
            },
            Qt::QueuedConnection);
        return false;
    }
};

class StepDialogTest : public BoxTest {
protected:
    void SetUp() override
    {
        BoxTest::SetUp();
        main = std::make_unique<QWidget>();
        main->setGeometry(200, 150, 400, 300);
        main->show();
        SetMainAppWindow(main.get());
        user = std::make_unique<TStepUser>();
        // Set last: the base SetUp runs Logo commands, and with stepping on these would open
        // dialogs before there is a user to answer them.
        SteppingActive = 1;
    }
    void TearDown() override
    {
        // Stepping goes off first, and the main window is unregistered before it is destroyed. The
        // console host is reset because a test may have given it a callback that refers to its own
        // locals.
        SteppingActive = 0;
        SetMainAppWindow(nullptr);
        ConsoleHost() = TConsoleHost{};
        user.reset();
        main.reset();
        BoxTest::TearDown();
    }

    std::unique_ptr<QWidget> main;
    std::unique_ptr<TStepUser> user;
};

TEST_F(StepDialogTest, ThePlaceLeftIsKeptUntilTheMainWindowMovesOrChangesSize)
{
    user->action = [this](QDialog& dialog) {
        // Moves the first dialog alone; the later ones show where they are put by themselves.
        if (user->places.size() == 1)
            dialog.move(dialog.pos() + QPoint(30, 20));
    };
    ASSERT_EQ(Run("fd 1 fd 1"), 0);
    ASSERT_EQ(user->places.size(), 2u);
    const QPoint first = user->places[0];
    EXPECT_EQ(user->places[1], first + QPoint(30, 20));
    // The dialog must drop the place it was left at and return to its first one, carried along by
    // the main window's 5, 5.
    main->move(main->pos() + QPoint(5, 5));
    QCoreApplication::processEvents();
    ASSERT_EQ(Run("fd 1"), 0);
    ASSERT_EQ(user->places.size(), 3u);
    EXPECT_EQ(user->places[2], first + QPoint(5, 5));
    // The window becomes 20 narrower, from 400 to 380. The place follows its right edge, so x is
    // first + 5 - 20, which is first - 15, and y keeps its 5.
    main->resize(380, 300);
    QCoreApplication::processEvents();
    ASSERT_EQ(Run("fd 1"), 0);
    ASSERT_EQ(user->places.size(), 4u);
    EXPECT_EQ(user->places[3], first + QPoint(-15, 5));
    // Stepping holds each command up but still carries it out: four times fd 1.
    EXPECT_EQ(Show("pos"), "[0 4]");
}

TEST_F(StepDialogTest, TheKeypadsPlusAndMinusAreTheMainWindowsCommands)
{
    std::vector<int> commands;
    ConsoleHost().mainCommand = [&commands](int command) { commands.push_back(command); };
    // The keys that reach the dialog itself, passed on by the button.
    struct TKeyCounter final : QObject {
        int keys = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            // Counts the press and lets it go on, so that the counting does not change what the
            // dialog does.
            keys += event->type() == QEvent::KeyPress;
            return false;
        }
    } counter;
    user->action = [&counter](QDialog& dialog) {
        const struct {
            int key;
            Qt::KeyboardModifiers modifiers;
            const char* text;
        } keys[] = {
            {Qt::Key_Plus, Qt::KeypadModifier, "+"},
            {Qt::Key_Minus, Qt::KeypadModifier, "-"},
            {Qt::Key_Plus, Qt::KeypadModifier | Qt::ShiftModifier, "+"},
            {Qt::Key_Minus, Qt::KeypadModifier | Qt::ShiftModifier, "-"},
        };
        // The keys go to a child, as they would to the control with the focus. Qt passes a key
        // press that the child ignores on to its parent, the dialog.
        QWidget* button = dialog.findChild<QAbstractButton*>("1");
        ASSERT_NE(button, nullptr);
        dialog.installEventFilter(&counter);
        for (const auto& k : keys) {
            QKeyEvent press(QEvent::KeyPress, k.key, k.modifiers, QString::fromLatin1(k.text));
            QApplication::sendEvent(button, &press);
        }
        // The keypad keys were taken as commands on the way, so none of the four got as far as the
        // dialog.
        EXPECT_EQ(counter.keys, 0);
        // The same character without the keypad modifier is no command and reaches the dialog.
        QKeyEvent plain(QEvent::KeyPress, Qt::Key_Plus, Qt::NoModifier, QStringLiteral("+"));
        QApplication::sendEvent(button, &plain);
        EXPECT_EQ(counter.keys, 1);
        dialog.removeEventFilter(&counter);
    };
    ASSERT_EQ(Run("rt 10"), 0);
    // In the order sent: plus, minus, then both with Shift.
    EXPECT_EQ(commands, (std::vector<int>{502, 501, 506, 505}));
    EXPECT_EQ(Show("heading"), "10");
}

}  // namespace kestrando

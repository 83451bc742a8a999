/*
 * Turns mouse input on the graphics window into turtle drags, slider steps, panning, pop-up menus
 * and recorded mouse events. A press or move is first converted from widget to picture
 * coordinates, then goes to whichever mode is active. The mode lives in the window's flags and in
 * the shared MouseTurtle, which holds the turtle or slider being worked on. A press sets this
 * state, moves act on it, and the release clears it, so a new mode must be undone on its release
 * path too. Turtle drags and move mode also grab the mouse, and each must release it when it ends.
 */
#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>

#include <algorithm>

#include "graphics/box_mouse.h"
#include "graphics/graph_window.h"
#include "graphics/mouse_events.h"
#include "graphics/sprite_compositor.h"
#include "graphics/turtle_list.h"
#include "graphics/turtle_movement.h"
#include "graphics/world_extents.h"
#include "interpreter/heap/objects.h"
#include "interpreter/heap/roots.h"
#include "interpreter/io/source_loading.h"
#include "interpreter/values/real6.h"
#include "interpreter/workspace/logo_options.h"
#include "platform/code_page.h"
#include "texts/ui_strings.h"
#include "windows/accelerators.h"
#include "windows/logo_windows.h"
#include "windows/main_commands.h"
#include "windows/ui_menu.h"

namespace kestrando {

// The members are tested before they are called; with no BoxHitTest set, no press is taken by a
// slider.
TBoxMouseHooks BoxMouseHooks;
TPoint PopupMenuPoint;

namespace {

constexpr int FirstRepeatMs = 700;
constexpr int RepeatMs = 100;
constexpr uint8_t SliderKind = 6;

// Pixels between the widget's edge and the client area; every conversion between widget and client
// points must take it into account.
constexpr int BorderWidth = 1;
constexpr uint16_t LeftBit = 1, RightBit = 2, ShiftBit = 4, ControlBit = 8, MiddleBit = 16;
constexpr uint16_t PenCommand = 351, MoveTurtleCommand = 352, SplitCommand = 301, GraphicsOnlyCommand = 302;
constexpr uint16_t PasteCommand = 215;
constexpr uint16_t PenUpText = 39, PenDownText = 38, GraphicsOnlyText = 40;

// Packs the event's buttons and modifiers into one word: left button with Shift held gives 1 + 4 =
// 5. On a release the button just let go is no longer among buttons(), so its bit is clear.
uint16_t KeyBits(const QMouseEvent* event)
{
    const Qt::MouseButtons b = event->buttons();
    const Qt::KeyboardModifiers m = event->modifiers();
    return uint16_t(((b & Qt::LeftButton) ? LeftBit : 0) | ((b & Qt::RightButton) ? RightBit : 0) |
                    ((m & Qt::ShiftModifier) ? ShiftBit : 0) | ((m & Qt::ControlModifier) ? ControlBit : 0) |
                    ((b & Qt::MiddleButton) ? MiddleBit : 0));
}

QPoint ClientPoint(const QMouseEvent* event) { return event->position().toPoint() - QPoint(BorderWidth, BorderWidth); }

// Walks the list through Next, comparing identity. MouseTurtle can outlive its turtle's place in
// the list, so handlers ask this before they touch its fields.
bool InTurtleList(TValue turtle)
{
    for (TValue t = TurtleList; t != Nil; t = Turtle(t).Next)
        if (t == turtle)
            return true;
    return false;
}

QString UiText(uint16_t n) { return CodePageToQString(UiString(n)); }

// Without a hook the state counts as 1, the value that lets a right click drag a turtle or open
// the menu.
int RunStateNow() { return OptionHooks.RunState ? OptionHooks.RunState() : 1; }

}  // namespace

// Clamps each coordinate to the client area before adding the scroll origin. With a client width
// of 400 and an origin of 50, -5 gives 50, 20 gives 70 and 450 gives 450. The upper limit is the
// size itself, not size - 1.
TPoint TGraphWindow::ClientToPicture(const QPoint& client) const
{
    auto convert = [](int v, int size, int origin) { return v < 0 ? origin : v > size ? size + origin : v + origin; };
    return {convert(client.x(), FClientWidth, FOriginX), convert(client.y(), FClientHeight, FOriginY)};
}

TPoint TGraphWindow::ScreenToPicture(const QPoint& screen) const
{
    return ClientToPicture(mapFromGlobal(screen) - QPoint(BorderWidth, BorderWidth));
}

QPoint TGraphWindow::PictureToScreen(const TPoint& picture) const
{
    return mapToGlobal(QPoint(picture.X - FOriginX + BorderWidth, picture.Y - FOriginY + BorderWidth));
}

// Keys and cursor are read at the time of the call, but the buttons come from the last mouse
// message handled. Left and middle held give 1 + 4 = 5, although FButtonBits stores the middle
// button as 16.
TKeyAndButtonState TGraphWindow::KeyAndButtonState() const
{
    const Qt::KeyboardModifiers m =
        FInputState.Modifiers ? FInputState.Modifiers() : QGuiApplication::queryKeyboardModifiers();
    const QPoint cursor = FInputState.CursorPos ? FInputState.CursorPos() : QCursor::pos();
    const QPoint client = mapFromGlobal(cursor) - QPoint(BorderWidth, BorderWidth);
    TKeyAndButtonState state;
    state.Keys = ((m & Qt::ControlModifier) ? 1 : 0) + ((m & Qt::ShiftModifier) ? 2 : 0);
    state.X = client.x() + FOriginX;
    state.Y = client.y() + FOriginY;
    state.Buttons =
        ((FButtonBits & LeftBit) ? 1 : 0) + ((FButtonBits & RightBit) ? 2 : 0) + ((FButtonBits & MiddleBit) ? 4 : 0);
    return state;
}

// The grab brings the next click here wherever the mouse is. LeftButtonDown then either starts a
// drag or ends the mode and releases the grab.
void TGraphWindow::BeginTurtleMoveMode()
{
    FMoveMode = true;
    UpdateCursor();
    grabMouse();
    MouseTurtle = Nil;
    WorkspaceModified = true;
}

void TGraphWindow::StartDrag(TValue turtle, const TPoint& point)
{
    MouseTurtle = turtle;
    FDragging = true;
    FMoveMode = false;
    const int x = int(PictureX(FromReal6(Turtle(turtle).PosX))), y = int(PictureY(FromReal6(Turtle(turtle).PosY)));
    // The distance from the mouse to the turtle, kept so that the turtle does not jump to the
    // pointer. A turtle at (120, 80) picked at (117, 84) gives (3, -4); with the mouse at (127,
    // 84) it is placed at (130, 80).
    FDragOffset = {x - point.X, y - point.Y};
    // The start is kept in turtle coordinates, since the drop may have to draw its line from here
    // after many intermediate moves.
    FDragStartX = FromReal6(Turtle(turtle).PosX);
    FDragStartY = FromReal6(Turtle(turtle).PosY);
    UpdateCursor();
    grabMouse();
}

void TGraphWindow::MoveTurtleByMouse(bool moving, const TPoint& point)
{
    LocalRoot turtle = MouseTurtle;
    if (turtle == Nil || !InTurtleList(turtle))
        return;
    // Back from picture pixels to turtle coordinates: the origin is subtracted, and y is reversed
    // because it grows upwards for turtles and downwards in the picture.
    const long double x = point.X + FDragOffset.X - PageOrigin.X;
    const long double y = PageOrigin.Y - point.Y - FDragOffset.Y;
    // The sprite is erased before the turtle's position changes and placed again after it; the
    // update stays open around both until the flush.
    BeginSceneUpdate();
    EraseSprite(turtle);
    if (moving) {
        const uint8_t pen = Turtle(turtle).PenState;
        // The pen is lifted for the move and restored afterwards, so dragging leaves no trail of
        // every mouse position.
        Turtle(turtle).PenState = 0;
        DrawTurtleMove(turtle, x, y);
        Turtle(turtle).PenState = pen;
    } else if (Turtle(turtle).PenState != 0) {
        // Puts the turtle back at the drag's start so that the move below draws a single straight
        // line to the drop point. With the pen up this branch is skipped and the turtle stays
        // where the last mouse move left it.
        Turtle(turtle).PosX = ClampToReal6(FDragStartX);
        Turtle(turtle).PosY = ClampToReal6(FDragStartY);
        DrawTurtleMove(turtle, x, y);
    }
    PlaceSprite(turtle);
    FlushSceneUpdate();
}

void TGraphWindow::EndDrag(const TPoint& point)
{
    // Must come before MouseTurtle is cleared, because the move reads it. If the turtle has left
    // the list the move does nothing, but the drag state and the grab are still ended.
    MoveTurtleByMouse(false, point);
    FDragging = false;
    MouseTurtle = Nil;
    releaseMouse();
    UpdateCursor();
}

// The order of the tests is the priority: move mode wins over a drag, a drag over panning, and
// panning over a held left button. Call it after changing any of these flags.
void TGraphWindow::UpdateCursor()
{
    using enum TMouseState;
    FCursors.Show(*this, FMoveMode   ? MoveMode
                         : FDragging ? Dragging
                         : FPanning  ? Panning
                         : FLeftDown ? Pressed
                                     : Released);
}

bool TGraphWindow::SetMouseCursorShape(int number)
{
    if (!FCursors.SetShape(number))
        return false;
    UpdateCursor();
    return true;
}

bool TGraphWindow::CursorFromPictures(const std::optional<TCursorPicture>& released,
                                      const std::optional<TCursorPicture>& pressed)
{
    if (!FCursors.FromPictures(released, pressed))
        return false;
    UpdateCursor();
    return true;
}

// A hit on the title, or on no part, is refused, so the press goes on as an ordinary click. The
// knob waits for mouse moves; any other part steps once at once and then by timer.
bool TGraphWindow::SliderPress(const TPoint& point)
{
    if (!BoxMouseHooks.BoxHitTest)
        return false;
    uint8_t part = 0;
    const TValue slider = BoxMouseHooks.BoxHitTest(point.X, point.Y, part);
    if (slider == Nil || part == 0 || part == TitlePart)
        return false;
    MouseTurtle = slider;
    if (part == KnobPart) {
        FSliderPart = 1;
        return true;
    }
    FSliderPart = 2;
    if (BoxMouseHooks.SliderStep)
        BoxMouseHooks.SliderStep(MouseTurtle, point.X, point.Y);
    // Created at the first track press and reused afterwards; the window owns it as its parent.
    if (!FSliderTimer) {
        FSliderTimer = new QTimer(this);
        connect(FSliderTimer, &QTimer::timeout, this, &TGraphWindow::RepeatSliderStep);
    }
    FSliderTimer->start(FirstRepeatMs);
    return true;
}

void TGraphWindow::RepeatSliderStep()
{
    // The slider may have been removed or released between two ticks; then the timer is stopped
    // instead of stepping it.
    if (FSliderPart != 2 || MouseTurtle == Nil || !InTurtleList(MouseTurtle)) {
        EndSliderDrag();
        return;
    }
    // A tick carries no mouse event, so the cursor is read afresh and the step follows the pointer
    // while the button is held.
    const QPoint cursor = FInputState.CursorPos ? FInputState.CursorPos() : QCursor::pos();
    const TPoint point = ScreenToPicture(cursor);
    if (BoxMouseHooks.SliderStep)
        BoxMouseHooks.SliderStep(MouseTurtle, point.X, point.Y);
    // The first tick shortens the interval, so steps come at 0, 700, 800 and 900 ms after the
    // press. Later ticks leave the running timer alone.
    if (FSliderTimer && FSliderTimer->interval() != RepeatMs)
        FSliderTimer->start(RepeatMs);
}

void TGraphWindow::EndSliderDrag()
{
    if (FSliderTimer)
        FSliderTimer->stop();
    FSliderPart = 0;
    MouseTurtle = Nil;
}

void TGraphWindow::LeftButtonDown(const TPoint& point)
{
    if (FMoveMode) {
        const TValue turtle = TurtleAtPoint(point.X, point.Y);
        if (turtle != Nil) {
            StartDrag(turtle, point);
        } else {
            // A click that hits no turtle cancels move mode, and is not recorded as a press.
            FMoveMode = false;
            releaseMouse();
            UpdateCursor();
        }
        return;
    }
    // While a track is repeating, a further press is swallowed without a new hit test. A press
    // taken by a slider sets neither FLeftDown nor FPressRecorded, so no Drag or Release is
    // recorded for it.
    if ((FSliderTimer && FSliderTimer->isActive()) || SliderPress(point))
        return;
    FLeftDown = true;
    UpdateCursor();
    FPressRecorded = true;
    RecordMouseEvent(TMouseKind::Press, point.X, point.Y);
}

void TGraphWindow::RightButtonDown(QMouseEvent* event, const TPoint& point)
{
    FButtonBits = uint16_t(FButtonBits | RightBit);
    // In move mode either button picks the turtle, so this test comes before the modifiers are
    // looked at.
    if (FMoveMode) {
        LeftButtonDown(point);
        return;
    }
    if (event->modifiers() & Qt::ControlModifier) {
        FPanning = true;
        // Kept in client pixels, not picture pixels: scrolling shifts the picture coordinates
        // under a resting mouse, which would disturb the next difference.
        FLastPoint = {ClientPoint(event).x(), ClientPoint(event).y()};
        UpdateCursor();
        return;
    }
    if (RunStateNow() != 1)
        return;
    MouseTurtle = TurtleAtPoint(point.X, point.Y);
    if (event->modifiers() & Qt::ShiftModifier) {
        if (MouseTurtle != Nil)
            StartDrag(MouseTurtle, point);
        return;
    }
    PopupMenuPoint = point;
    ShowPopupMenu(event, MouseTurtle);
    // MouseTurtle stays set while the menu runs because the pen command reads it. Afterwards it is
    // cleared, unless a drag or move mode has begun meanwhile.
    if (!FDragging && !FMoveMode)
        MouseTurtle = Nil;
}

void TGraphWindow::ShowPopupMenu(QMouseEvent* event, TValue turtle)
{
    std::unique_ptr<QMenu> menu = LoadUiMenu(turtle != Nil ? "GRMENU1" : "GRMENU");
    if (!menu)
        return;
    if (QAction* pen = FindMenuItem(*menu, PenCommand); pen && turtle != Nil)
        pen->setText(UiText(Turtle(turtle).PenState != 0 ? PenUpText : PenDownText));
    // Unless the layout is known to be graphics only, the item is turned into the command for that
    // layout. Changing its data is enough, since the chosen item's data is what gets sent.
    if (QAction* split = FindMenuItem(*menu, SplitCommand);
        split && !(FMenuHooks.GraphicsOnly && FMenuHooks.GraphicsOnly())) {
        split->setData(GraphicsOnlyCommand);
        split->setText(UiText(GraphicsOnlyText));
    }
    if (QAction* paste = FindMenuItem(*menu, PasteCommand)) {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        paste->setEnabled(data && data->hasImage());
    }
    const QAction* chosen = menu->exec(event->globalPosition().toPoint());
    if (!chosen)
        return;
    const auto command = uint16_t(chosen->data().toUInt());
    if (FMenuHooks.Command)
        FMenuHooks.Command(command);
    else if (auto* main = dynamic_cast<TAcceleratorWindow*>(MainAppWindow()))
        main->Command(command);
}

void RegisterGraphMenuCommands()
{
    // The turtle under the pop-up point has its pen toggled.
    RegisterMainCommand(PenCommand, [](uint16_t) {
        if (MouseTurtle == Nil)
            return;
        // Any non-zero state becomes 0, and 0 becomes 1.
        Turtle(MouseTurtle).PenState = Turtle(MouseTurtle).PenState == 0 ? 1 : 0;
        WorkspaceModified = true;
    });
    RegisterMainCommand(MoveTurtleCommand, [](uint16_t) {
        if (TGraphWindow* window = CurrentGraphWindow())
            window->BeginTurtleMoveMode();
    });
}

void TGraphWindow::mousePressEvent(QMouseEvent* event)
{
    if (!FReady)
        return;
    // Clears the guard against nested moves, so that moves after this press are handled even if an
    // earlier one has not returned.
    FInMouseMove = false;
    const TPoint point = ClientToPicture(ClientPoint(event));
    if (event->button() == Qt::LeftButton) {
        FButtonBits = uint16_t(KeyBits(event) | LeftBit);
        LeftButtonDown(point);
    } else if (event->button() == Qt::RightButton && RightClicks && FSliderPart == 0) {
        RightButtonDown(event, point);
    }
}

void TGraphWindow::mouseReleaseEvent(QMouseEvent* event)
{
    if (!FReady)
        return;
    const TPoint point = ClientToPicture(ClientPoint(event));
    if (event->button() == Qt::LeftButton) {
        FButtonBits = KeyBits(event);
        // Slider and drag are ended first and return early, so neither records a Release.
        if (FSliderPart != 0) {
            EndSliderDrag();
            return;
        }
        if (FDragging) {
            EndDrag(point);
            return;
        }
        FLeftDown = false;
        UpdateCursor();
        // A Release is recorded only for a press that was recorded and not cleared since through
        // ClearPressRecorded.
        if (FPressRecorded) {
            FPressRecorded = false;
            RecordMouseEvent(TMouseKind::Release, point.X, point.Y);
        }
    } else if (event->button() == Qt::RightButton && RightClicks && FSliderPart == 0) {
        FButtonBits = KeyBits(event);
        if (FPanning) {
            FPanning = false;
            UpdateCursor();
        } else if (FDragging) {
            EndDrag(point);
        }
    }
}

void TGraphWindow::mouseMoveEvent(QMouseEvent* event)
{
    // A move that arrives while another is still being handled is dropped, not queued.
    if (!FReady || FInMouseMove)
        return;
    FInMouseMove = true;
    FButtonBits = KeyBits(event);
    const QPoint client = ClientPoint(event);
    const TPoint point = ClientToPicture(client);
    if (FSliderPart == 1) {
        // The hook's answer steers the drag: 0 ends it, as does a missing hook, 2 also records a
        // Box event, and other values just continue.
        const uint8_t answer = BoxMouseHooks.SliderDrag ? BoxMouseHooks.SliderDrag(MouseTurtle, point.X, point.Y) : 0;
        if (answer == 0)
            EndSliderDrag();
        else if (answer == 2)
            RecordMouseEvent(TMouseKind::Box, point.X, point.Y);
    } else if (FPanning) {
        // The picture follows the hand: with the origin at 100, a mouse going from 50 to 40
        // scrolls to 110.
        ScrollTo(FOriginX + FLastPoint.X - client.x(), FOriginY + FLastPoint.Y - client.y());
        FLastPoint = {client.x(), client.y()};
    } else if (FDragging && (event->buttons() & (Qt::LeftButton | Qt::RightButton))) {
        // If the turtle left the list during the drag, this ends the drag without waiting for the
        // button's release.
        if (MouseTurtle == Nil || !InTurtleList(MouseTurtle))
            EndDrag(point);
        else
            MoveTurtleByMouse(true, point);
    } else if (FLeftDown && FPressRecorded) {
        RecordMouseEvent(TMouseKind::Drag, point.X, point.Y);
    }
    FInMouseMove = false;
}

// A double click on an editable box opens the box editor; no press is
// recorded for it.
void TGraphWindow::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!FReady || event->button() != Qt::LeftButton || !BoxMouseHooks.BoxForEdit || !BoxMouseHooks.BoxEditModal)
        return;
    const TPoint point = ClientToPicture(ClientPoint(event));
    LocalRoot turtle = TurtleAtPoint(point.X, point.Y);
    if (turtle == Nil)
        return;
    LocalRoot symbol = BoxMouseHooks.BoxForEdit(turtle);
    if (symbol == Nil)
        return;
    // On a slider only the knob and the title open the editor, so quick clicks on the track do
    // not.
    if (Turtle(turtle).BoxKind == SliderKind) {
        uint8_t part = 0;
        if (!BoxMouseHooks.BoxHitTest)
            return;
        BoxMouseHooks.BoxHitTest(point.X, point.Y, part);
        if (part != KnobPart && part != TitlePart)
            return;
    }
    // Read before the editor runs, so the Box event carries the box's corner as it was at the
    // double click, not the mouse point.
    const int left = Turtle(turtle).SpriteRect[0], top = Turtle(turtle).SpriteRect[1];
    if (BoxMouseHooks.BoxEditModal(symbol, turtle))
        RecordMouseEvent(TMouseKind::Box, left, top);
}

}  // namespace kestrando

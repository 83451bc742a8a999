/*
 * Lets the user pick a point, a ruler distance or a rectangle on the graphics window and writes
 * the reading as Logo text. An entry point creates a picker and RunPicker waits until PickerDone
 * is set, either by handling events or by feeding queued answers. Mouse and keys become turtle
 * coordinates in TurtleAt and go to MoveTo, then to Accept or Cancel, which both end in Close.
 * PickerDone and PickerCancelled are shared by all pickers, so only one may run at a time. A
 * picker deletes itself after closing; the caller keeps just the text it filled.
 */
#include "choosers/graph_pickers.h"

#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <cmath>

#include "choosers/chooser_request.h"
#include "graphics/graph_window.h"
#include "graphics/turtle_list.h"
#include "graphics/world_extents.h"
#include "interpreter/heap/objects.h"
#include "interpreter/heap/turtle_record.h"
#include "interpreter/values/real6.h"
#include "interpreter/vocabulary/primitive_codes.h"
#include "platform/code_page.h"
#include "platform/transcript.h"
#include "texts/ui_strings.h"
#include "windows/beep.h"
#include "windows/exec_dialog.h"

namespace kestrando {

namespace {

constexpr int BandLimit = 254;
constexpr uint16_t PointCaption = 189;
constexpr uint16_t RectCaption = 188;
constexpr uint16_t RulerCaption = 82;

bool PickerDone = false;
bool PickerCancelled = false;

// Turtle y grows upwards and picture y downwards, hence the swapped subtraction. With PageOrigin
// at 500, 400 the picture point 520, 370 is turtle 20, 30.
TPoint PictureToTurtle(TPoint picture) { return {picture.X - PageOrigin.X, PageOrigin.Y - picture.Y}; }

TPoint TurtleToPicture(TPoint turtle) { return {turtle.X + PageOrigin.X, PageOrigin.Y - turtle.Y}; }

QString Caption(uint16_t text) { return CodePageToQString(UiString(text)); }

// Drives the picker from the test seam's queue; a picker left open is cancelled.
void AnswerPickerAutomatically(TGraphPicker& picker)
{
    WriteTranscriptLine(("[picker " + picker.windowTitle() + "]").toStdString());
    while (!PickerDone) {
        const std::optional<TDialogAnswer> answer = TakeDialogAnswer(TDialogAnswer::Pick);
        if (!answer) {
            picker.Cancel();
            break;
        }
        const QStringList words = answer->Text.simplified().split(QLatin1Char(' '));
        // An answer such as "press 20 30" moves first and then acts, as a real click does. Without
        // coordinates the button acts at the current point.
        if (words.size() == 3)
            picker.MoveTo({words[1].toInt(), words[2].toInt()});
        if (words[0] == QLatin1String("press"))
            picker.ButtonDown();
        else if (words[0] == QLatin1String("release"))
            picker.ButtonUp();
    }
}

int RunPicker(TGraphPicker* picker)
{
    PickerDone = false;
    PickerCancelled = false;
    if (DialogsAnsweredAutomatically())
        AnswerPickerAutomatically(*picker);
    else
        while (!PickerDone)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return PickerCancelled ? ChooserCancel : ChooserInsert;
}

}  // namespace

// ---- the common picker ----

TGraphPicker::TGraphPicker(std::string& text, const QString& caption, int width, int height)
    : TLogoWindow(MainAppWindow(), Qt::Window), ResultText(text)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(caption);
    setFixedSize(width, height);
    if (const TGraphWindow* graph = CurrentGraphWindow()) {
        // Lines the picker up with the right edge of the graphics window, just above it; a
        // negative y is raised to 0 so that it does not leave the top of the screen.
        const QPoint corner = graph->mapToGlobal(QPoint(graph->width() - width, -height));
        move(corner.x(), std::max(0, corner.y()));
    }
    if (!DialogsAnsweredAutomatically()) {
        show();
        raise();
        activateWindow();
        setFocus();
        // The picker is a small window of its own, so it needs the grab to receive moves and
        // clicks made over the graphics window.
        grabMouse(Qt::CrossCursor);
        grabKeyboard();
    }
}

// Also ends the wait in RunPicker when the window is destroyed without passing through Close.
TGraphPicker::~TGraphPicker() { PickerDone = true; }

void TGraphPicker::Refresh()
{
    // Reading depends on the kind of picker, so the derived constructors call Refresh themselves;
    // from the base constructor their own Reading would not be reached yet.
    text_ = Reading();
    repaint();
}

void TGraphPicker::MoveTo(TPoint turtle)
{
    Point = turtle;
    Refresh();
}

void TGraphPicker::Accept()
{
    // Written straight into the caller's string, so it must come before Close ends the wait.
    // Cancel leaves that string alone.
    ResultText = QStringToCodePage(Reading());
    Close(false);
}

void TGraphPicker::Cancel() { Close(true); }

void TGraphPicker::Close(bool cancelled)
{
    // Closing makes the window inactive, which could lead back here through changeEvent and Cancel
    // and turn an accepted pick into a cancelled one.
    if (closing_)
        return;
    closing_ = true;
    PickerCancelled = cancelled;
    releaseMouse();
    releaseKeyboard();
    close();
    PickerDone = true;
}

bool TGraphPicker::TurtleAt(QPoint global, TPoint& turtle) const
{
    const TGraphWindow* graph = CurrentGraphWindow();
    // Outside the graphics window the caller's point is left untouched.
    if (!graph || !graph->rect().contains(graph->mapFromGlobal(global)))
        return false;
    turtle = PictureToTurtle(graph->ScreenToPicture(global));
    return true;
}

void TGraphPicker::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawText(rect(), Qt::AlignHCenter | Qt::AlignTop, text_);
}

void TGraphPicker::keyPressEvent(QKeyEvent* event)
{
    const int step = (event->modifiers() & Qt::ControlModifier) ? 10 : 1;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Accept();
        return;
    case Qt::Key_Escape:
        Cancel();
        return;
    case Qt::Key_Tab:
        Tab();
        return;
    case Qt::Key_Left:
        // The arrow keys move the real mouse pointer, by 1 or with Ctrl by 10 pixels, and the
        // point is then read from it below, so keys and mouse cannot disagree.
        QCursor::setPos(QCursor::pos() + QPoint(-step, 0));
        break;
    case Qt::Key_Right:
        QCursor::setPos(QCursor::pos() + QPoint(step, 0));
        break;
    case Qt::Key_Up:
        QCursor::setPos(QCursor::pos() + QPoint(0, -step));
        break;
    case Qt::Key_Down:
        QCursor::setPos(QCursor::pos() + QPoint(0, step));
        break;
    default:
        return;
    }
    if (TPoint turtle; TurtleAt(QCursor::pos(), turtle))
        MoveTo(turtle);
}

void TGraphPicker::mouseMoveEvent(QMouseEvent* event)
{
    if (TPoint turtle; TurtleAt(event->globalPosition().toPoint(), turtle))
        MoveTo(turtle);
}

bool TGraphPicker::LeftButtonMoved(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return false;
    TPoint turtle;
    if (!TurtleAt(event->globalPosition().toPoint(), turtle)) {
        MessageBeep();
        return false;
    }
    // The click's own position is taken first, so the button acts where it was pressed and not at
    // the last move.
    MoveTo(turtle);
    return true;
}

void TGraphPicker::mousePressEvent(QMouseEvent* event)
{
    if (LeftButtonMoved(event))
        ButtonDown();
}

void TGraphPicker::mouseReleaseEvent(QMouseEvent* event)
{
    if (LeftButtonMoved(event))
        ButtonUp();
}

void TGraphPicker::changeEvent(QEvent* event)
{
    // Losing the focus cancels the pick only if the pointer is outside both the graphics window
    // and the main window, as when the user turns to another program.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && !closing_) {
        const QWidget* main = MainAppWindow();
        if (TPoint turtle;
            !TurtleAt(QCursor::pos(), turtle) && !(main && main->frameGeometry().contains(QCursor::pos())))
            Cancel();
    }
    TLogoWindow::changeEvent(event);
}

// ---- the point picker ----

TPointPicker::TPointPicker(std::string& text) : TGraphPicker(text, Caption(PointCaption), 110, 40) { Refresh(); }

QString TPointPicker::Reading() const { return QStringLiteral("%1 %2").arg(Point.X).arg(Point.Y); }

// ---- the ruler picker ----

TRulerPicker::TRulerPicker(std::string& text, int direction)
    : TGraphPicker(text, CodePageToQString(MessageText(RulerCaption)), 120, 40)
{
    if (TGraphWindow* graph = CurrentGraphWindow())
        rulerShown_ = graph->ShowRulerAtTurtle(direction);
    Refresh();
}

TRulerPicker::~TRulerPicker()
{
    if (TGraphWindow* graph = CurrentGraphWindow(); graph && rulerShown_)
        graph->HideRuler();
}

// Only points on the ruler count; the text keeps the last reading.
void TRulerPicker::MoveTo(TPoint turtle)
{
    const TGraphWindow* graph = CurrentGraphWindow();
    const std::optional<int> reading =
        graph ? graph->RulerReading(graph->PictureToScreen(TurtleToPicture(turtle))) : std::nullopt;
    onRuler_ = reading.has_value();
    if (!onRuler_)
        return;
    // Set before the base MoveTo, which refreshes the text from it. Off the ruler neither the
    // distance nor the point changes.
    distance_ = *reading;
    TGraphPicker::MoveTo(turtle);
}

void TRulerPicker::ButtonDown()
{
    if (onRuler_)
        Accept();
    else
        MessageBeep();
}

QString TRulerPicker::Reading() const { return QString::number(distance_); }

// ---- the rectangle picker ----

TRectPicker::TRectPicker(std::string& text, uint16_t code) : TGraphPicker(text, Caption(RectCaption), 190, 40)
{
    if (code == CodeOf(TPrimitiveCode::GetImage)) {
        mode_ = 2;
        if (const TValue first = ToldTurtles(); first != Nil) {
            const TTurtle& t = Turtle(first);
            // Whole steps, cut towards zero: 12.9 becomes 12 and -3.7 becomes -3.
            turtle_ = {int(std::trunc(FromReal6(t.PosX))), int(std::trunc(FromReal6(t.PosY)))};
        }
        Point = turtle_;
        if (const TGraphWindow* graph = CurrentGraphWindow(); graph && !DialogsAnsweredAutomatically())
            QCursor::setPos(graph->PictureToScreen(TurtleToPicture(turtle_)));
    }
    Refresh();
}

TRectPicker::~TRectPicker()
{
    // A band still on the image is removed here. Accept and Cancel set firstCorner_ after removing
    // it themselves, so it is not drawn again.
    if (!firstCorner_)
        ToggleBand();
}

QString TRectPicker::Reading() const
{
    // Until the first corner is fixed, the moving point stands in for it.
    const TPoint a = firstCorner_ ? Point : first_;
    if (mode_ == 2) {
        // Distances from the turtle to the left, top, right and bottom sides. Turtle 20, 40 with
        // corners 10, 50 and 40, 30 gives 10 10 20 10.
        QString text = QStringLiteral("%1 %2").arg(turtle_.X - a.X).arg(a.Y - turtle_.Y);
        return firstCorner_ ? text + QStringLiteral(" ? ?")
                            : text + QStringLiteral(" %1 %2").arg(Point.X - turtle_.X).arg(turtle_.Y - Point.Y);
    }
    const QString text = QStringLiteral("%1 %2").arg(a.X).arg(a.Y);
    if (firstCorner_)
        return text + (mode_ == 1 ? QStringLiteral(" [? ?]") : QStringLiteral(" ? ?"));
    if (mode_ == 1)
        return text + QStringLiteral(" [%1 %2]").arg(Point.X).arg(Point.Y);
    // Mode 0 gives corner, width and height, mode 1 both corners: 10, 50 and 40, 30 read as "10 50
    // 30 20" or "10 50 [40 30]". A second corner above the first makes the height negative.
    return text + QStringLiteral(" %1 %2").arg(Point.X - a.X).arg(a.Y - Point.Y);
}

// Inverting the same pixels twice restores them, so one call draws the band and the next removes
// it. The two calls must see the same first_, Point and scroll position, or traces remain in the
// image.
void TRectPicker::ToggleBand()
{
    TGraphWindow* graph = CurrentGraphWindow();
    if (!graph)
        return;
    QImage& image = graph->WindowImage();
    const TPoint origin = graph->ScrollOrigin();
    const TPoint p = TurtleToPicture(first_);
    const TPoint q = TurtleToPicture(Point);
    const int left = std::min(p.X, q.X) - origin.X;
    const int right = std::max(p.X, q.X) - origin.X;
    const int top = std::min(p.Y, q.Y) - origin.Y;
    const int bottom = std::max(p.Y, q.Y) - origin.Y;
    auto invert = [&image](int x, int y) {
        if (x >= 0 && y >= 0 && x < image.width() && y < image.height() && (x + y) % 2 == 0)
            image.setPixel(x, y, image.pixel(x, y) ^ 0x00FFFFFF);
    };
    for (int x = left; x <= right; ++x) {
        invert(x, top);
        // In a band one pixel high the second inversion would undo the first. For the same reason
        // the vertical sides below leave out the corner rows.
        if (bottom != top)
            invert(x, bottom);
    }
    for (int y = top + 1; y < bottom; ++y) {
        invert(left, y);
        if (right != left)
            invert(right, y);
    }
    graph->update();
}

void TRectPicker::MoveTo(TPoint turtle)
{
    if (firstCorner_) {
        TGraphPicker::MoveTo(turtle);
        return;
    }
    // The old band must go while Point still has its old value.
    ToggleBand();
    if (mode_ == 2) {
        const TPoint wanted = turtle;
        // The second corner stays right of and below the first, at most 254 steps away. From first
        // corner 0, 0 a move to 300, 20 becomes 254, 0, and the pointer is pushed back by the same
        // difference, with y reversed for the screen.
        turtle.X = std::clamp(turtle.X, first_.X, first_.X + BandLimit);
        turtle.Y = std::clamp(turtle.Y, first_.Y - BandLimit, first_.Y);
        if (!(turtle == wanted) && !DialogsAnsweredAutomatically())
            QCursor::setPos(QCursor::pos() + QPoint(turtle.X - wanted.X, wanted.Y - turtle.Y));
    }
    Point = turtle;
    ToggleBand();
    Refresh();
}

void TRectPicker::Accept()
{
    if (firstCorner_) {
        first_ = Point;
        firstCorner_ = false;
        // Draws a band of a single point, because MoveTo begins by removing one.
        ToggleBand();
        Refresh();
        return;
    }
    // Only this mode refuses a rectangle without width or height; the picker then stays open for
    // another try.
    if (mode_ == 0 && (Point.X == first_.X || Point.Y == first_.Y)) {
        MessageBeep();
        return;
    }
    ToggleBand();
    ResultText = '[' + QStringToCodePage(Reading()) + ']';
    // Must follow Reading, which would otherwise put question marks in place of the second corner.
    firstCorner_ = true;
    Close(false);
}

void TRectPicker::Cancel()
{
    if (!firstCorner_) {
        ToggleBand();
        firstCorner_ = true;
    }
    TGraphPicker::Cancel();
}

void TRectPicker::Tab()
{
    if (mode_ != 2) {
        // Switches between modes 0 and 1, which changes only the text and not the band.
        mode_ = uint8_t(1 - mode_);
    } else if (!firstCorner_) {
        ToggleBand();
        firstCorner_ = true;
        // Tab here takes back the first corner, and picking resumes from it. The band is removed
        // first, while Point still matches it.
        Point = first_;
    }
    Refresh();
}

void TRectPicker::ButtonUp() { Accept(); }

// ---- entry points ----

int RunPointPicker(uint16_t code, std::string& text)
{
    const int button = RunPicker(new TPointPicker(text));
    if (button == ChooserCancel)
        return button;
    // This primitive takes one list, so "20 30" becomes [20 30]; for other codes the two numbers
    // stay separate.
    if (code == CodeOf(TPrimitiveCode::SetPos))
        text = '[' + text + ']';
    // A pick has no button of its own, so it counts as insert where that is allowed and as run
    // otherwise.
    return ChooserInsertEnabled ? ChooserInsert : ChooserRun;
}

int RunRulerPicker(uint16_t code, std::string& text)
{
    const int button = RunPicker(new TRulerPicker(text, code == CodeOf(TPrimitiveCode::Forward) ? 1 : -1));
    if (button == ChooserCancel)
        return button;
    return ChooserInsertEnabled ? ChooserInsert : ChooserRun;
}

// The text already has its brackets from Accept, and the button is passed on unchanged.
int RunRectPicker(uint16_t code, std::string& text) { return RunPicker(new TRectPicker(text, code)); }

int RunPopupMenu(QMenu& menu)
{
    if (DialogsAnsweredAutomatically()) {
        const std::optional<TDialogAnswer> answer = TakeDialogAnswer(TDialogAnswer::Popup);
        if (!answer)
            return 0;
        // A queued answer counts only if the menu really has an entry with that number; otherwise
        // the result is 0, as when the menu is dismissed. Entries therefore need numbers other
        // than 0.
        for (const QAction* action : menu.actions())
            if (!action->isSeparator() && action->data().toInt() == answer->Control)
                return answer->Control;
        return 0;
    }
    const QAction* chosen = menu.exec(QCursor::pos());
    return chosen ? chosen->data().toInt() : 0;
}

}  // namespace kestrando

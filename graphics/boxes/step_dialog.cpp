/*
 * Puts a dialog before forward, back, left and right while SteppingActive is set.
 * InstallStepDialog routes the four moves through SteppedMove, which shows the move's name and
 * input and looks at ErrorCode afterwards: the stop button sets an error and so drops the move,
 * otherwise it runs. The dialog comes back where it was last closed, until the watcher on its
 * owner sees that window move or change size.
 */
#include "graphics/boxes/step_dialog.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>

#include <array>
#include <optional>
#include <string>

#include "console/console_host.h"
#include "graphics/graph_window.h"
#include "graphics/motion_primitives.h"
#include "graphics/page_size.h"
#include "graphics/turtle_dispatch.h"
#include "graphics/value_text.h"
#include "interpreter/base/error_codes.h"
#include "interpreter/base/error_state.h"
#include "interpreter/heap/roots.h"
#include "interpreter/values/number_atoms.h"
#include "interpreter/vocabulary/primitive_codes.h"
#include "interpreter/vocabulary/primitive_names.h"
#include "platform/code_page.h"
#include "windows/exec_dialog.h"
#include "windows/logo_dialog.h"
#include "windows/logo_windows.h"

namespace kestrando {

uint8_t SteppingActive = 0;

namespace {

constexpr int StepTextId = 101;
constexpr int StopButton = 102;
constexpr int SteppingOffButton = 103;

constexpr std::array<TControlTemplate, 4> StepControls = {{
    {StepTextId, ControlKind::Static, 0, 6, 6, 100, 10},
    {IDOK, ControlKind::DefaultButton, 1, 6, 20, 30, 14},
    {SteppingOffButton, ControlKind::Button, 185, 40, 20, 40, 14},
    {StopButton, ControlKind::Button, 186, 84, 20, 30, 14},
}};
constexpr TDialogTemplate StepTemplate{184, 0, 0, 120, 40, StepControls};

// The main window's commands of the keypad's - and + keys, and with Shift.
constexpr int SlowerCommand = 501;
constexpr int FasterCommand = 502;
constexpr int ShiftSlowerCommand = 505;
constexpr int ShiftFasterCommand = 506;

// Where the user last left the dialog; dropped when the main window moves or changes size.
std::optional<QPoint> StepDialogPlace;

// Lives apart from the dialogs, which exist for one step each, so that a move of the owner between
// two steps is noticed too.
class TPlaceWatcher final : public QObject {
public:
    // Watches the owner from now on (once per owner).
    void Watch(QWidget* owner)
    {
        if (!owner || owner == watched_)
            return;
        // Just one owner is watched at a time, so the filter leaves the former one first.
        if (watched_)
            watched_->removeEventFilter(this);
        watched_ = owner;
        owner->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Move || event->type() == QEvent::Resize)
            StepDialogPlace.reset();
        // The event is merely observed and goes on to the owner.
        return false;
    }

private:
    // Becomes null when the owner is destroyed, so Watch does not touch a deleted window.
    QPointer<QWidget> watched_;
};

TPlaceWatcher& PlaceWatcher()
{
    static TPlaceWatcher watcher;
    return watcher;
}

class TStepDialog final : public TLogoDialog {
public:
    TStepDialog(QWidget* parent, const std::string& text) : TLogoDialog(parent, StepTemplate), text_(text) { }

    void SetupWindow() override
    {
        if (auto* label = qobject_cast<QLabel*>(DialogControl(*this, StepTextId)))
            label->setText(CodePageToQString(text_));
        // Key presses go to the button that has the focus, so the filter has to sit on the buttons
        // themselves.
        for (QAbstractButton* button : findChildren<QAbstractButton*>())
            button->installEventFilter(this);
        move(StepDialogPlace.value_or(FirstPlace()));
    }

    void Command(int id) override
    {
        if (id == StopButton) {
            // The error has to be set before the dialog ends, because SteppedMove tells a stop by
            // ErrorCode and not by the dialog's result.
            SetError(StopErrorCode);
            done(StopButton);
        } else if (id == SteppingOffButton) {
            // No error is set, so the move on show still runs; the following ones skip the dialog.
            SteppingActive = 0;
            done(SteppingOffButton);
        } else {
            TLogoDialog::Command(id);
        }
    }

    void done(int result) override
    {
        // The place is stored before the base class ends the dialog. The owner is watched from
        // then on, so its next move or resize drops the place again.
        StepDialogPlace = pos();
        PlaceWatcher().Watch(parentWidget());
        TLogoDialog::done(result);
    }

protected:
    // The keypad's + and - on a button are the main window's speed commands; their
    // characters go no further.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return TLogoDialog::eventFilter(watched, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool plus = key->key() == Qt::Key_Plus;
        // Both the keypad modifier and one of the two keys are needed; + and - of the main keys
        // take the usual way.
        if (!(key->modifiers() & Qt::KeypadModifier) || (!plus && key->key() != Qt::Key_Minus))
            return TLogoDialog::eventFilter(watched, event);
        const bool shift = key->modifiers() & Qt::ShiftModifier;
        // Keypad - alone gives 501, and keypad + with Shift gives 506.
        const int command =
            shift ? (plus ? ShiftFasterCommand : ShiftSlowerCommand) : (plus ? FasterCommand : SlowerCommand);
        if (ConsoleHost().mainCommand)
            ConsoleHost().mainCommand(command);
        // The key ends here even when no mainCommand is set.
        return true;
    }

private:
    // The top right of the main window below its menu and speed bar, inside the screen.
    QPoint FirstPlace() const
    {
        const QWidget* owner = parentWidget();
        const QScreen* screen = QGuiApplication::primaryScreen();
        // Without an owner or a screen there is nothing to measure from, so the corner is used.
        if (!owner || !screen)
            return {0, 0};
        const QRect frame = owner->frameGeometry();
        const QRect area = screen->geometry();
        // QRect's right is the last column inside, hence the + 1: a right of 999 and a dialog 240
        // wide give 1000 - 240 = 760. The screen's edge takes over when the owner's frame reaches
        // beyond it.
        const int x = (frame.right() > area.right() ? area.right() + 1 : owner->geometry().right() + 1) - width();
        // A menu bar deeper in the window does not count, and a hidden one adds no height.
        const QMenuBar* menu = owner->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly);
        const int top = owner->geometry().top() + (menu && menu->isVisible() ? menu->height() : 0) +
                        (SpeedBarHeightHook ? SpeedBarHeightHook() : 0);
        const int y = std::min(top, area.bottom() + 1 - height());
        // The limit of 0 comes last, so a dialog larger than the screen still shows its top left
        // corner.
        return {std::max(0, x), std::max(0, y)};
    }

    std::string text_;
};

void ShowStepDialog(const TNumberBuffer& number, TPrimitiveCode code)
{
    // Rooted so that the atom stays alive while the text is put together.
    LocalRoot atom = NumberToAtom(number);
    const std::string text = PrimitiveNameOfCode(CodeOf(code), SelectSecondLanguage) + " " + FormatValueText(atom, 255);
    TGraphWindow* graph = CurrentGraphWindow();
    // The graph's top window stands in for a missing main window. With neither, the dialog has no
    // owner: FirstPlace gives the corner and Watch does nothing.
    QWidget* owner = MainAppWindow() ? MainAppWindow() : graph ? graph->window() : nullptr;
    TStepDialog dialog(owner, text);
    ExecDialog(dialog);
}

// Move and code are template arguments, so each move gets a plain function that fits the
// dispatcher's handler type.
template <void (*Move)(const TNumberBuffer&), TPrimitiveCode Code> TValue SteppedMove(TTurtleArguments& a)
{
    if (SteppingActive) {
        ShowStepDialog(a.Numbers[0], Code);
        // The move is dropped for an error from any source during the dialog, not just for a stop.
        if (ErrorCode != 0)
            return Nil;
    }
    Move(a.Numbers[0]);
    return Nil;
}

}  // namespace

// Replaces the dispatcher's rows of the four moves.
void InstallStepDialog()
{
    using P = TPrimitiveCode;
    // The handlers are registered as taking a number, which SteppedMove reads from Numbers[0].
    constexpr TTurtleInputs number = TTurtleInputs::Number;
    SetTurtleHandler(CodeOf(P::Forward), number, SteppedMove<forward, P::Forward>);
    SetTurtleHandler(CodeOf(P::Back), number, SteppedMove<back, P::Back>);
    SetTurtleHandler(CodeOf(P::Left), number, SteppedMove<left, P::Left>);
    SetTurtleHandler(CodeOf(P::Right), number, SteppedMove<right, P::Right>);
}

}  // namespace kestrando

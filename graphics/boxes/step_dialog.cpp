#include "graphics/boxes/step_dialog.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

#include <array>
#include <optional>
#include <string>

#include "graphics/graph_window.h"
#include "graphics/motion_primitives.h"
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

// Where the user last left the dialog, for as long as the program runs.
std::optional<QPoint> StepDialogPlace;

class TStepDialog final : public TLogoDialog {
public:
    TStepDialog(QWidget* parent, const std::string& text) : TLogoDialog(parent, StepTemplate), text_(text) { }

    void SetupWindow() override
    {
        if (auto* label = qobject_cast<QLabel*>(DialogControl(*this, StepTextId)))
            label->setText(CodePageToQString(text_));
        move(StepDialogPlace.value_or(FirstPlace()));
    }

    void Command(int id) override
    {
        if (id == StopButton) {
            SetError(StopErrorCode);
            done(StopButton);
        } else if (id == SteppingOffButton) {
            SteppingActive = 0;
            done(SteppingOffButton);
        } else {
            TLogoDialog::Command(id);
        }
    }

    void done(int result) override
    {
        StepDialogPlace = pos();
        TLogoDialog::done(result);
    }

private:
    // The top right of the main window, inside the screen.
    QPoint FirstPlace() const
    {
        const QWidget* owner = parentWidget();
        const QScreen* screen = QGuiApplication::primaryScreen();
        if (!owner || !screen)
            return {0, 0};
        const QRect frame = owner->frameGeometry();
        const QRect area = screen->geometry();
        const int x = std::min(frame.right(), area.right()) - width();
        const int y = std::min(owner->geometry().top(), area.bottom() - height());
        return {std::max(0, x), std::max(0, y)};
    }

    std::string text_;
};

void ShowStepDialog(const TNumberBuffer& number, TPrimitiveCode code)
{
    LocalRoot atom = NumberToAtom(number);
    const std::string text = PrimitiveNameOfCode(CodeOf(code), SelectSecondLanguage) + " " + FormatValueText(atom, 255);
    TGraphWindow* graph = CurrentGraphWindow();
    TStepDialog dialog(graph ? graph->window() : nullptr, text);
    ExecDialog(dialog);
}

template <void (*Move)(const TNumberBuffer&), TPrimitiveCode Code> TValue SteppedMove(TTurtleArguments& a)
{
    if (SteppingActive) {
        ShowStepDialog(a.Numbers[0], Code);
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
    constexpr TTurtleInputs number = TTurtleInputs::Number;
    SetTurtleHandler(CodeOf(P::Forward), number, SteppedMove<forward, P::Forward>);
    SetTurtleHandler(CodeOf(P::Back), number, SteppedMove<back, P::Back>);
    SetTurtleHandler(CodeOf(P::Left), number, SteppedMove<left, P::Left>);
    SetTurtleHandler(CodeOf(P::Right), number, SteppedMove<right, P::Right>);
}

}  // namespace kestrando

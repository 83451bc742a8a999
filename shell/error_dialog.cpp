/*
 * Builds the modal error dialog in one of three layouts and runs it. Title and detail select the
 * template, SetupWindow fills in the texts, and Command handles the help button, whose use depends
 * on the shared FailedPrimitive and on ShowHelpTopic being set. ShowErrorDialog wraps the whole
 * run and activates a window afterwards.
 */
#include "shell/error_dialog.h"

#include <QApplication>
#include <QPointer>

#include <array>

#include "console/console_host.h"
#include "interpreter/errors/error_context.h"
#include "interpreter/evaluator/error_report.h"
#include "platform/code_page.h"
#include "shell/logo_application.h"
#include "texts/ui_strings.h"
#include "windows/exec_dialog.h"
#include "windows/ui_menu.h"

namespace kestrando {

void (*ShowHelpTopic)(uint16_t topic) = nullptr;

namespace {

constexpr uint16_t OkText = 1;
constexpr uint16_t HelpText = 5;
constexpr uint16_t StopCaption = 90;
constexpr uint16_t DisabledButtonText = 3003;

// The button with the OK text carries the id IDCANCEL, not IDOK, so code that looks for it must
// use that id.
constexpr std::array<TControlTemplate, 5> kErrorControls = {{
    {ErrorMessageControl, ControlKind::Static, 0, 10, 8, 220, 28},
    {ErrorDetailControl, ControlKind::Static, 0, 10, 38, 220, 28},
    {IDCANCEL, ControlKind::DefaultButton, OkText, 10, 72, 50, 14},
    {ErrorHelpButton, ControlKind::Button, HelpText, 95, 72, 50, 14},
    {ErrorDisabledButton, ControlKind::Button, DisabledButtonText, 180, 72, 50, 14, CS_DISABLED},
}};

// Without the detail line the buttons move up by 28 units, from 72 to 44, and the dialog's height
// drops by the same amount, from 92 to 64.
constexpr std::array<TControlTemplate, 4> kError1Controls = {{
    {ErrorMessageControl, ControlKind::Static, 0, 10, 8, 220, 28},
    {IDCANCEL, ControlKind::DefaultButton, OkText, 10, 44, 50, 14},
    {ErrorHelpButton, ControlKind::Button, HelpText, 95, 44, 50, 14},
    {ErrorDisabledButton, ControlKind::Button, DisabledButtonText, 180, 44, 50, 14, CS_DISABLED},
}};

constexpr std::array<TControlTemplate, 4> kStopControls = {{
    {ErrorMessageControl, ControlKind::CentredStatic, 0, 10, 10, 140, 16},
    {IDCANCEL, ControlKind::DefaultButton, OkText, 10, 34, 40, 14},
    {ErrorHelpButton, ControlKind::Button, HelpText, 60, 34, 40, 14},
    {ErrorDisabledButton, ControlKind::Button, DisabledButtonText, 110, 34, 40, 14, CS_DISABLED},
}};

constexpr TDialogTemplate kErrorDialog = {0, 40, 40, 240, 92, kErrorControls};
constexpr TDialogTemplate Error1Dialog = {0, 40, 40, 240, 64, kError1Controls};
constexpr TDialogTemplate StopDialog = {0, 40, 40, 160, 56, kStopControls};

struct TErrorResource {
    const char* name;
    const TDialogTemplate* dialogTemplate;
};

// The title is tested first: with an empty title the stop layout is chosen even if there is a
// detail, which then has no control to appear in.
TErrorResource ResourceFor(std::string_view title, std::string_view detail)
{
    if (title.empty())
        return {"STOP", &StopDialog};
    if (!detail.empty())
        return {"ERROR", &kErrorDialog};
    return {"ERROR1", &Error1Dialog};
}

}  // namespace

// The base class needs its template before the members exist, so ResourceFor runs twice. Both
// calls see the same arguments, which keeps template and name in step.
ErrorDialog::ErrorDialog(QWidget* owner, std::string_view title, std::string_view message, std::string_view detail)
    : TLogoDialog(owner, *ResourceFor(title, detail).dialogTemplate), title_(title), message_(message), detail_(detail),
      resource_(ResourceFor(title, detail).name)
{
    if (title_.empty())
        ErrorReportPending = 0;
}

void ErrorDialog::SetupWindow()
{
    ErrorReportPending = 0;
    if (title_.empty())
        SetWindowTextById(this, StopCaption);
    else
        SetWindowText(this, CodePageToQString(title_));
    SetWindowText(DialogControl(*this, ErrorMessageControl), CodePageToQString(message_));
    // Only kErrorControls has this control; the null test lets one method serve all three layouts.
    if (QWidget* detail = DialogControl(*this, ErrorDetailControl))
        SetWindowText(detail, CodePageToQString(detail_));
    DialogControl(*this, ErrorHelpButton)->setEnabled(FailedPrimitive != 0 && ShowHelpTopic);
}

void ErrorDialog::Command(int id)
{
    if (id != ErrorHelpButton) {
        TLogoDialog::Command(id);
        return;
    }
    // The condition that enables the button is tested again; if it no longer holds, the dialog
    // beeps and stays open.
    if (FailedPrimitive == 0 || !ShowHelpTopic) {
        HostBeep();
        return;
    }
    // The topic is copied before the dialog ends, so help opens for the number tested above.
    const uint16_t topic = FailedPrimitive;
    done(ErrorHelpButton);
    ShowHelpTopic(topic);
}

int ShowErrorDialog(QWidget* owner, std::string_view title, std::string_view message, std::string_view detail)
{
    // The owner may be deleted while the dialog's event loop runs; the QPointer then turns null.
    const QPointer<QWidget> guardedOwner(owner);
    int result;
    {
        ErrorDialog dialog(owner, title, message, detail);
        result = ExecDialog(dialog);
    }
    // An owner that has gone gives null and nothing is activated. The accelerator window is used
    // only when no owner was passed.
    QWidget* active = owner ? guardedOwner.data() : (Application ? Application->AcceleratorWindow() : nullptr);
    if (active)
        active->activateWindow();
    return result;
}

}  // namespace kestrando

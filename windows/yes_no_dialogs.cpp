/*
 * Runs the program's small modal dialogs, which are yes/no questions with or without Cancel and a
 * notice, and builds the two file questions on top of them. The public functions choose a template
 * and an icon, RunSmallDialog shows the dialog and gives the focus back to the owner, and the
 * number of the button pressed comes back as the result. The file questions check that the file
 * exists before they ask.
 */
#include "windows/yes_no_dialogs.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QStyle>

#include <array>

#include "interpreter/base/error_state.h"
#include "native/file_access.h"
#include "platform/code_page.h"
#include "texts/ui_strings.h"
#include "windows/exec_dialog.h"
#include "windows/logo_dialog.h"
#include "windows/message_box.h"
#include "windows/ui_menu.h"

namespace kestrando {

namespace {

constexpr int TextControl = 101;
constexpr int IconControl = 100;
constexpr uint16_t FileMissing = 1050;

// This differs from QuestionCancelControls only in that Cancel is hidden.
constexpr std::array<TControlTemplate, 5> QuestionControls = {{
    {IconControl, ControlKind::Static, 0, 8, 8, 20, 20},
    {TextControl, ControlKind::Static, 0, 36, 8, 160, 32},
    {IDYES, ControlKind::DefaultButton, 6, 20, 46, 46, 14},
    {IDNO, ControlKind::Button, 7, 78, 46, 46, 14},
    {IDCANCEL, ControlKind::Button, 2, 136, 46, 46, 14, CS_HIDDEN},
}};
constexpr std::array<TControlTemplate, 5> QuestionCancelControls = {{
    {IconControl, ControlKind::Static, 0, 8, 8, 20, 20},
    {TextControl, ControlKind::Static, 0, 36, 8, 160, 32},
    {IDYES, ControlKind::DefaultButton, 6, 20, 46, 46, 14},
    {IDNO, ControlKind::Button, 7, 78, 46, 46, 14},
    {IDCANCEL, ControlKind::Button, 2, 136, 46, 46, 14},
}};
constexpr std::array<TControlTemplate, 4> NoticeControls = {{
    {IconControl, ControlKind::Static, 0, 8, 8, 20, 20},
    {TextControl, ControlKind::Static, 0, 36, 8, 160, 32},
    {IDOK, ControlKind::DefaultButton, 1, 78, 46, 46, 14},
    {IDCANCEL, ControlKind::Button, 2, 136, 46, 46, 14, CS_HIDDEN},
}};

constexpr TDialogTemplate Anonie = {0, 40, 40, 204, 66, QuestionControls};
constexpr TDialogTemplate AnonieZrus = {0, 40, 40, 204, 66, QuestionCancelControls};
constexpr TDialogTemplate Oznam = {0, 40, 40, 204, 66, NoticeControls};

// The yes/no questions ("otaznik") and the notice ("vykricnik").
class TYesNoDialog : public TLogoDialog {
public:
    // The dialog keeps its own copies of both texts, because SetupWindow reads them after the
    // constructor has returned.
    TYesNoDialog(QWidget* owner, const TDialogTemplate& resource, QStyle::StandardPixmap icon, std::string_view text,
                 std::string_view title)
        : TLogoDialog(owner, resource), icon_(icon), text_(text), title_(title)
    {
    }

    void SetupWindow() override
    {
        SetWindowText(this, CodePageToQString(title_));
        SetWindowText(DialogControl(*this, TextControl), CodePageToQString(text_));
        // The icon is drawn at the size of its control, so the template decides how large it
        // appears.
        if (auto* icon = qobject_cast<QLabel*>(DialogControl(*this, IconControl)))
            icon->setPixmap(style()->standardIcon(icon_).pixmap(icon->size()));
    }

    void Command(int id) override
    {
        // Yes and No end the dialog with their own number, which is what the callers compare with;
        // other commands keep the behaviour of the base class.
        if (id == IDYES || id == IDNO)
            done(id);
        else
            TLogoDialog::Command(id);
    }

private:
    QStyle::StandardPixmap icon_;
    std::string text_;
    std::string title_;
};

int RunSmallDialog(QWidget* owner, const TDialogTemplate& resource, QStyle::StandardPixmap icon, std::string_view text,
                   std::string_view title)
{
    if (!owner)
        owner = MainAppWindow();
    // The owner may be deleted while the dialog handles events; the QPointer then turns null and
    // the activation below is skipped.
    const QPointer<QWidget> guarded(owner);
    int result;
    {
        // The inner block destroys the dialog before the owner is activated, so a dialog still
        // present cannot hold the activation.
        TYesNoDialog dialog(owner, resource, icon, text, title);
        result = ExecDialog(dialog);
    }
    if (guarded)
        guarded->activateWindow();
    return result;
}

bool AskAboutFile(QWidget* owner, uint16_t question, std::string_view name)
{
    // Only Yes counts as agreement; No and closing the dialog both give false.
    return AskYesNo(owner, FormatText(MessageText(question), name), MessageText(39)) == IDYES;
}

}  // namespace

int AskYesNo(QWidget* owner, std::string_view text, std::string_view title)
{
    return RunSmallDialog(owner, Anonie, QStyle::SP_MessageBoxQuestion, std::string(text), std::string(title));
}

int AskYesNoCancel(QWidget* owner, std::string_view text, std::string_view title)
{
    return RunSmallDialog(owner, AnonieZrus, QStyle::SP_MessageBoxQuestion, std::string(text), std::string(title));
}

int ShowNotice(QWidget* owner, std::string_view text, std::string_view title)
{
    return RunSmallDialog(owner, Oznam, QStyle::SP_MessageBoxWarning, std::string(text), std::string(title));
}

bool ConfirmExistingFile(QWidget* owner, std::string_view name)
{
    // remove_prefix on an empty view is undefined, hence the test. With "*a.bmp" both the file
    // check and the question use "a.bmp".
    if (!name.empty())
        name.remove_prefix(1);
    if (!FileExists(name)) {
        // The false result is the same as for No, so a caller can tell a missing file only by
        // ErrorCode.
        ErrorCode = FileMissing;
        return false;
    }
    return AskAboutFile(owner, 41, name);
}

bool ConfirmOverwrite(QWidget* owner, std::string_view name)
{
    // The test for the file comes first, so a new file is accepted without a question.
    return !FileExists(name) || AskAboutFile(owner, 40, name);
}

// With "Replace %s?" and "a.bmp" the result is "Replace a.bmp?". The argument is not scanned
// again, so a "%s" inside a file name stays as it is, as does a "%" followed by anything else or
// standing at the end.
std::string FormatText(std::string_view text, std::string_view argument)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == 's') {
            out += argument;
            // This steps over the "s"; the loop itself steps over the "%".
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace kestrando

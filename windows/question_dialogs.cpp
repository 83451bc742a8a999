/*
 * Asks the user for a line of text, optionally with a choice of two radio buttons. A factory finds
 * the template by name and the base constructor builds its controls; SetupWindow fills them in
 * when ExecDialog runs the dialog. On OK, Command calls CanClose, which stores the results; Cancel
 * skips CanClose and so leaves buffer_ and choice_ as they were.
 */
#include "windows/question_dialogs.h"

#include <QLineEdit>
#include <QRadioButton>

#include <array>

#include "platform/code_page.h"
#include "windows/ui_menu.h"

namespace kestrando {

namespace {

constexpr int EditControl = 101;
constexpr int PromptControl = 102;
constexpr int FirstChoice = 103;
constexpr int SecondChoice = 104;
constexpr int ChoiceLabel = 106;

constexpr std::array<TControlTemplate, 4> QuestionControls = {{
    {PromptControl, ControlKind::Static, 0, 8, 6, 184, 20},
    {EditControl, ControlKind::Edit, 0, 8, 28, 184, 12},
    {IDOK, ControlKind::DefaultButton, 1, 46, 46, 46, 14},
    {IDCANCEL, ControlKind::Button, 2, 108, 46, 46, 14},
}};
// The choice rows take 30 more units than the plain question: the buttons move from 46 to 76 and
// the dialog height grows from 66 to 96.
constexpr std::array<TControlTemplate, 7> ChoiceControls = {{
    {PromptControl, ControlKind::Static, 0, 8, 6, 184, 20},
    {EditControl, ControlKind::Edit, 0, 8, 28, 184, 12},
    {ChoiceLabel, ControlKind::Static, 0, 8, 46, 184, 10},
    {FirstChoice, ControlKind::RadioButton, 0, 8, 58, 90, 12},
    {SecondChoice, ControlKind::RadioButton, 0, 102, 58, 90, 12},
    {IDOK, ControlKind::DefaultButton, 1, 46, 76, 46, 14},
    {IDCANCEL, ControlKind::Button, 2, 108, 76, 46, 14},
}};

constexpr TDialogTemplate Otazka = {0, 40, 40, 200, 66, QuestionControls};
constexpr TDialogTemplate OtazkaVar = {0, 40, 40, 200, 96, ChoiceControls};

struct TNamedTemplate {
    std::string_view name;
    const TDialogTemplate* resource;
};
constexpr std::array<TNamedTemplate, 2> QuestionTemplates = {{{"OTAZKA", &Otazka}, {"OTAZKAVAR", &OtazkaVar}}};

// Names match regardless of case; an unknown one gives null, which the factories pass on as an
// empty pointer.
const TDialogTemplate* FindTemplate(std::string_view name)
{
    for (const TNamedTemplate& entry : QuestionTemplates)
        if (CodePageToQString(entry.name).compare(CodePageToQString(name), Qt::CaseInsensitive) == 0)
            return entry.resource;
    return nullptr;
}

}  // namespace

TQuestionDialog::TQuestionDialog(QWidget* parent, const TDialogTemplate& resource, std::string_view caption,
                                 std::string_view prompt, std::string& buffer, uint16_t maxLength)
    : TLogoDialog(parent, resource), caption_(caption), prompt_(prompt), buffer_(buffer), maxLength_(maxLength)
{
}

// Null when the control is missing or is not a line edit, so callers test it.
QLineEdit* TQuestionDialog::Edit() const { return qobject_cast<QLineEdit*>(DialogControl(*this, EditControl)); }

void TQuestionDialog::SetupWindow()
{
    SetWindowText(this, CodePageToQString(caption_));
    SetWindowText(DialogControl(*this, PromptControl), CodePageToQString(prompt_));
    if (QLineEdit* edit = Edit()) {
        // The limit counts characters here and code-page bytes in substr, which agree at one byte
        // a character: with a limit of 5, "ABCDEFG" starts as "ABCDE".
        edit->setMaxLength(maxLength_);
        edit->setText(CodePageToQString(buffer_.substr(0, maxLength_)));
    }
}

bool TQuestionDialog::CanClose()
{
    // Storing happens in the check itself, so an override that refuses to close after calling this
    // has already changed buffer_.
    if (QLineEdit* edit = Edit())
        buffer_ = QStringToCodePage(edit->text()).substr(0, maxLength_);
    return TLogoDialog::CanClose();
}

TQuestionChoiceDialog::TQuestionChoiceDialog(QWidget* parent, const TDialogTemplate& resource, std::string_view caption,
                                             std::string_view prompt, std::string& buffer, uint16_t maxLength,
                                             uint8_t& choice)
    : TQuestionDialog(parent, resource, caption, prompt, buffer, maxLength), choice_(choice)
{
}

void TQuestionChoiceDialog::SetupWindow()
{
    TQuestionDialog::SetupWindow();
    SetWindowTextById(DialogControl(*this, ChoiceLabel), 86);
    SetWindowTextById(DialogControl(*this, FirstChoice), 87);
    SetWindowTextById(DialogControl(*this, SecondChoice), 88);
    if (auto* first = qobject_cast<QRadioButton*>(DialogControl(*this, FirstChoice)))
        first->setChecked(true);
    // With the second button disabled a click cannot move the choice, so OK stores 1 as long as
    // the first stays checked.
    if (QWidget* second = DialogControl(*this, SecondChoice))
        second->setEnabled(false);
}

bool TQuestionChoiceDialog::CanClose()
{
    if (!TQuestionDialog::CanClose())
        return false;
    // Reached only when the base agreed to close. The first button gives 1; the second, or a
    // missing first, gives 0.
    const auto* first = qobject_cast<QRadioButton*>(DialogControl(*this, FirstChoice));
    choice_ = first && first->isChecked() ? 1 : 0;
    return true;
}

std::unique_ptr<TQuestionDialog> CreateQuestionDialog(QWidget* parent, std::string_view resource,
                                                      std::string_view caption, std::string_view prompt,
                                                      std::string& buffer, uint16_t maxLength)
{
    const TDialogTemplate* found = FindTemplate(resource);
    return found ? std::make_unique<TQuestionDialog>(parent, *found, caption, prompt, buffer, maxLength) : nullptr;
}

std::unique_ptr<TQuestionChoiceDialog> CreateQuestionChoiceDialog(QWidget* parent, std::string_view resource,
                                                                  std::string_view caption, std::string_view prompt,
                                                                  std::string& buffer, uint16_t maxLength,
                                                                  uint8_t& choice)
{
    // The name alone selects the template; OTAZKAVAR is the one with the label and radio buttons
    // that this class fills in.
    const TDialogTemplate* found = FindTemplate(resource);
    return found ? std::make_unique<TQuestionChoiceDialog>(parent, *found, caption, prompt, buffer, maxLength, choice)
                 : nullptr;
}

}  // namespace kestrando

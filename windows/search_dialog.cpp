/*
 * Shows the search form or the larger replace form and passes its values through a TSearchTransfer
 * owned by the caller. The constructor puts real edit lines in the places the template reserves,
 * SetupWindow copies the record into the controls, and CanClose copies them back. The record is
 * held by reference and has to outlive the dialog.
 */
#include "windows/search_dialog.h"

#include <QCheckBox>

#include <array>

#include "platform/code_page.h"
#include "windows/ui_menu.h"

namespace kestrando {

namespace {

constexpr int SearchText = 100;
constexpr int MatchCaseBox = 101;
constexpr int ReplaceText = 102;
constexpr int ReplaceAllBox = 103;
constexpr int AskBox = 104;
constexpr int SearchLabel = 205;
constexpr int ReplaceLabel = 206;
constexpr int TextLimit = 80;

constexpr std::array<TControlTemplate, 5> SearchControls = {{
    {SearchLabel, ControlKind::Static, 0, 6, 8, 50, 10},
    {MatchCaseBox, ControlKind::CheckBox, 0, 6, 26, 120, 12},
    {IDOK, ControlKind::DefaultButton, 1, 60, 46, 46, 14},
    {IDCANCEL, ControlKind::Button, 2, 116, 46, 46, 14},
    {SearchText, ControlKind::Custom, 0, 58, 6, 150, 12},
}};
// Controls shared with the search form keep their numbers here, so SetupWindow and CanClose can
// handle both forms with the same lines.
constexpr std::array<TControlTemplate, 9> ReplaceControls = {{
    {SearchLabel, ControlKind::Static, 0, 6, 8, 50, 10},
    {ReplaceLabel, ControlKind::Static, 0, 6, 24, 50, 10},
    {MatchCaseBox, ControlKind::CheckBox, 0, 6, 42, 120, 12},
    {ReplaceAllBox, ControlKind::CheckBox, 0, 6, 56, 120, 12},
    {AskBox, ControlKind::CheckBox, 0, 6, 70, 120, 12},
    {IDOK, ControlKind::DefaultButton, 1, 60, 90, 46, 14},
    {IDCANCEL, ControlKind::Button, 2, 116, 90, 46, 14},
    {SearchText, ControlKind::Custom, 0, 58, 6, 150, 12},
    {ReplaceText, ControlKind::Custom, 0, 58, 22, 150, 12},
}};

constexpr TDialogTemplate SearchTemplate = {0, 40, 40, 214, 66, SearchControls};
constexpr TDialogTemplate ReplaceTemplate = {0, 40, 40, 214, 110, ReplaceControls};

// The area of an edit control gets a TSearchEdit of the same number.
void PlaceSearchEdit(QWidget& dialog, int id)
{
    // The reserved area only supplies the rectangle. Its geometry has to be copied before it is
    // deleted, and the edit line gets the number last, so that two widgets never carry it at once.
    QWidget* area = DialogControl(dialog, id);
    if (!area)
        return;
    auto* edit = new TSearchEdit(&dialog);
    edit->setGeometry(area->geometry());
    edit->setMaxLength(TextLimit);
    delete area;
    edit->setObjectName(QString::number(id));
}

// The cut is made on the Windows-1252 bytes, where one byte is one character, so at most 80
// characters reach the edit line.
QString TextOf(const std::string& text) { return CodePageToQString(text.substr(0, TextLimit)); }

std::string TextOf(const QWidget* edit)
{
    // The cast gives null for a missing control or one that is no edit line, and the text is then
    // empty.
    const auto* line = qobject_cast<const QLineEdit*>(edit);
    return line ? QStringToCodePage(line->text()).substr(0, TextLimit) : std::string();
}

void SetChecked(const QWidget& dialog, int id, bool checked)
{
    if (auto* box = qobject_cast<QCheckBox*>(DialogControl(dialog, id)))
        box->setChecked(checked);
}

bool Checked(const QWidget& dialog, int id)
{
    // A box that the form does not have reads as unchecked.
    const auto* box = qobject_cast<QCheckBox*>(DialogControl(dialog, id));
    return box && box->isChecked();
}

}  // namespace

// Numbers other than DeleteCommand are ignored.
void TSearchEdit::Command(int id)
{
    if (id == DeleteCommand)
        del();
}

TSearchDialog::TSearchDialog(QWidget* parent, bool replace, TSearchTransfer& transfer)
    : TLogoDialog(parent, replace ? ReplaceTemplate : SearchTemplate), replace_(replace), transfer_(transfer)
{
    // This happens in the constructor so that SearchEdit() already finds its edit line before
    // SetupWindow runs.
    PlaceSearchEdit(*this, SearchText);
    if (replace_)
        PlaceSearchEdit(*this, ReplaceText);
}

TSearchEdit* TSearchDialog::SearchEdit() const { return qobject_cast<TSearchEdit*>(DialogControl(*this, SearchText)); }

void TSearchDialog::SetupWindow()
{
    // The two forms have their own title and their own label for the search text, hence the pairs
    // of text numbers; the match-case text is shared.
    SetWindowTextById(this, replace_ ? 147 : 144);
    SetWindowTextById(DialogControl(*this, SearchLabel), replace_ ? 148 : 145);
    SetWindowTextById(DialogControl(*this, MatchCaseBox), 146);
    SetWindowText(DialogControl(*this, SearchText), TextOf(transfer_.SearchText));
    SetChecked(*this, MatchCaseBox, transfer_.MatchCase);
    if (replace_) {
        SetWindowTextById(DialogControl(*this, ReplaceLabel), 149);
        SetWindowTextById(DialogControl(*this, ReplaceAllBox), 150);
        SetWindowTextById(DialogControl(*this, AskBox), 151);
        SetWindowText(DialogControl(*this, ReplaceText), TextOf(transfer_.ReplaceText));
        SetChecked(*this, ReplaceAllBox, transfer_.ReplaceAll);
        SetChecked(*this, AskBox, transfer_.AskEachTime);
    }
}

// The record is filled before the base class decides, so it holds the values on the screen even if
// closing is refused. The search form leaves the three replace fields as they were.
bool TSearchDialog::CanClose()
{
    transfer_.SearchText = TextOf(DialogControl(*this, SearchText));
    transfer_.MatchCase = Checked(*this, MatchCaseBox);
    if (replace_) {
        transfer_.ReplaceText = TextOf(DialogControl(*this, ReplaceText));
        transfer_.ReplaceAll = Checked(*this, ReplaceAllBox);
        transfer_.AskEachTime = Checked(*this, AskBox);
    }
    return TLogoDialog::CanClose();
}

std::unique_ptr<TSearchDialog> CreateSearchDialog(QWidget* parent, int resource, TSearchTransfer& transfer)
{
    // Without this check any other number would open the search form, as only the replace number
    // is compared below.
    if (resource != SearchDialogResource && resource != ReplaceDialogResource)
        return nullptr;
    return std::make_unique<TSearchDialog>(parent, resource == ReplaceDialogResource, transfer);
}

}  // namespace kestrando

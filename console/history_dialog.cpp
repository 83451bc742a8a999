/*
 * Shows the history string in a multi-line edit and lets the user copy, paste back or delete parts
 * of it. SetupWindow fills the edit, and the buttons arrive in Command. Changes live only in the
 * edit until the IDOK branch writes them to HistoryBuffer, which both copy buttons also reach.
 */
#include "console/history_dialog.h"

#include "console/console_host.h"
#include "console/history.h"
#include "platform/code_page.h"
#include "windows/exec_dialog.h"

#include <QPlainTextEdit>
#include <QTextCursor>

#include <array>

namespace kestrando {

namespace {

constexpr int HistoryEdit = 100;
constexpr int CopyAndClose = 101;
constexpr int kDelete = 102;
constexpr int CopyAndPaste = 103;

constexpr std::array<TControlTemplate, 6> kControls = {{
    {HistoryEdit, ControlKind::MultiLineEdit, 0, 9, 14, 168, 146, CS_READONLY},
    {IDOK, ControlKind::DefaultButton, 1, 184, 14, 39, 14},
    {IDCANCEL, ControlKind::Button, 2, 184, 34, 39, 14},
    {CopyAndClose, ControlKind::Button, 3000, 184, 104, 39, 14},
    {CopyAndPaste, ControlKind::Button, 3001, 184, 124, 39, 14},
    {kDelete, ControlKind::Button, 198, 184, 144, 39, 14},
}};

constexpr TDialogTemplate BufDialog = {199, 18, 18, 228, 171, kControls};

QString HistoryAsText()
{
    QString text = CodePageToQString(HistoryBuffer);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return text;
}

std::string TextAsHistory(const QString& text)
{
    QString lines = text;
    lines.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    std::string history = QStringToCodePage(lines);
    // Measured after each line break has grown to two characters: 990 characters with 20 breaks
    // become 1010 and lose the last 10.
    if (history.size() > HistorySize)
        history.resize(HistorySize);
    return history;
}

}  // namespace

THistoryDialog::THistoryDialog(QWidget* owner, std::function<void()> ownerPaste)
    : TLogoDialog(owner, BufDialog), ownerPaste_(std::move(ownerPaste))
{
    edit_ = qobject_cast<QPlainTextEdit*>(DialogControl(*this, HistoryEdit));
}

void THistoryDialog::SetupWindow()
{
    edit_->setPlainText(HistoryAsText());
    edit_->moveCursor(QTextCursor::Start);
}

bool THistoryDialog::CopySelection()
{
    if (!edit_->textCursor().hasSelection())
        edit_->selectAll();
    // Selecting all of an empty document still selects nothing, so this catches an empty history.
    if (!edit_->textCursor().hasSelection()) {
        HostBeep();
        return false;
    }
    edit_->copy();
    return true;
}

void THistoryDialog::Command(int id)
{
    switch (id) {
    case IDOK:
        // An untouched text leaves HistoryBuffer as it was, without a round trip through the code
        // page conversion.
        if (edit_->document()->isModified())
            HistoryBuffer = TextAsHistory(edit_->toPlainText());
        done(IDOK);
        break;
    case CopyAndClose:
        if (CopySelection())
            Command(IDOK);
        break;
    case CopyAndPaste:
        // The copy has to precede ownerPaste_, which pastes from the clipboard. Without a parent
        // window nothing happens.
        if (parentWidget() && CopySelection()) {
            if (ownerPaste_)
                ownerPaste_();
            Command(IDOK);
        }
        break;
    case kDelete: {
        // Editing through the cursor works on a read-only edit and marks the document modified, so
        // IDOK stores the deletion.
        QTextCursor cursor = edit_->textCursor();
        if (!cursor.hasSelection())
            cursor.select(QTextCursor::Document);
        cursor.removeSelectedText();
        break;
    }
    default:
        TLogoDialog::Command(id);
        break;
    }
}

void RunBufDialog(QWidget* owner, std::function<void()> ownerPaste)
{
    THistoryDialog dialog(owner, std::move(ownerPaste));
    ExecDialog(dialog);
}

}  // namespace kestrando

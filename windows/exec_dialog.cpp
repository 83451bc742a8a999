#include "windows/exec_dialog.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStringList>

#include <climits>
#include <cstdlib>
#include <deque>
#include <string_view>

#include "platform/transcript.h"
#include "windows/logo_dialog.h"

namespace kestrando {

namespace {

constexpr int StillOpen = INT_MIN;

QString OneLine(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return text;
}

QStringList MainTexts(const QDialog& dialog)
{
    QStringList texts;
    if (const auto* box = qobject_cast<const QMessageBox*>(&dialog)) {
        texts << box->text();
        if (!box->informativeText().isEmpty())
            texts << box->informativeText();
        return texts;
    }
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        if (!label->isHidden() && !label->text().isEmpty())
            texts << label->text();
    return texts;
}

QAbstractButton* DefaultButton(QDialog& dialog)
{
    if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
        if (box->defaultButton())
            return box->defaultButton();
        for (QAbstractButton* button : box->buttons())
            if (box->buttonRole(button) == QMessageBox::AcceptRole || box->buttonRole(button) == QMessageBox::YesRole)
                return button;
        return box->buttons().isEmpty() ? nullptr : box->buttons().first();
    }
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
        if (button->isDefault())
            return button;
    return nullptr;
}

std::deque<TDialogAnswer> QueuedAnswers;

void SetControl(QDialog& dialog, int id, const QString& text)
{
    QWidget* control = dialog.findChild<QWidget*>(QString::number(id));
    if (auto* line = qobject_cast<QLineEdit*>(control))
        line->setText(text);
    else if (auto* edit = qobject_cast<QPlainTextEdit*>(control))
        edit->setPlainText(text);
    else if (auto* check = qobject_cast<QAbstractButton*>(control); check && check->isCheckable())
        check->setChecked(text.trimmed() != QLatin1String("0"));
    else if (auto* combo = qobject_cast<QComboBox*>(control))
        combo->setCurrentText(text);
}

void Press(QDialog& dialog, QAbstractButton* button, int id, const bool& finished)
{
    if (button && button->isEnabled())
        button->click();
    else if (!button && id == IDCANCEL)
        dialog.reject();
    if (!finished)
        WriteTranscriptLine("[dialog stays open]");
}

int AnswerAutomatically(QDialog& dialog)
{
    WriteTranscriptLine(DialogTranscriptLine(dialog).toStdString());
    dialog.setResult(StillOpen);
    bool finished = false;
    const auto connection = QObject::connect(&dialog, &QDialog::finished, [&finished] { finished = true; });
    while (!finished && !QueuedAnswers.empty()) {
        const TDialogAnswer answer = QueuedAnswers.front();
        QueuedAnswers.pop_front();
        if (answer.Action == TDialogAnswer::Set) {
            SetControl(dialog, answer.Control, answer.Text);
        } else {
            Press(dialog, dialog.findChild<QAbstractButton*>(QString::number(answer.Control)), answer.Control,
                  finished);
        }
    }
    if (QAbstractButton* button = DefaultButton(dialog); button && !finished)
        Press(dialog, button, 0, finished);
    QObject::disconnect(connection);
    if (!finished)
        dialog.done(IDCANCEL);
    return dialog.result();
}

}  // namespace

void QueueDialogAnswer(const TDialogAnswer& answer) { QueuedAnswers.push_back(answer); }

bool DialogsAnsweredAutomatically()
{
    const char* mode = std::getenv("KESTRANDO_DIALOGS");
    return mode && std::string_view(mode) == "auto";
}

QString DialogTranscriptLine(const QDialog& dialog)
{
    return QStringLiteral("[dialog %1] %2").arg(OneLine(dialog.windowTitle()), OneLine(MainTexts(dialog).join(' ')));
}

int ExecDialog(QDialog& dialog)
{
    if (auto* logoDialog = qobject_cast<TLogoDialog*>(&dialog); logoDialog && !logoDialog->IsSetUp()) {
        logoDialog->MarkSetUp();
        logoDialog->SetupWindow();
    }
    if (DialogsAnsweredAutomatically())
        return AnswerAutomatically(dialog);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setResult(IDCANCEL);
    dialog.show();
    const QPointer<QDialog> running(&dialog);
    while (running && running->isVisible())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return running ? running->result() : IDCANCEL;
}

}  // namespace kestrando

#include "windows/exec_dialog.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStringList>

#include <climits>
#include <cstdlib>
#include <string_view>

#include "platform/transcript.h"
#include "windows/logo_dialog.h"

namespace kestrando {

namespace {

constexpr int kStillOpen = INT_MIN;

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

int AnswerAutomatically(QDialog& dialog)
{
    WriteTranscriptLine(DialogTranscriptLine(dialog).toStdString());
    dialog.setResult(kStillOpen);
    bool finished = false;
    const auto connection = QObject::connect(&dialog, &QDialog::finished, [&finished] { finished = true; });
    if (QAbstractButton* button = DefaultButton(dialog); button && button->isEnabled())
        button->click();
    QObject::disconnect(connection);
    if (!finished)
        dialog.done(IDCANCEL);
    return dialog.result();
}

}  // namespace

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

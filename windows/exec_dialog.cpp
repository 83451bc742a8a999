/*
 * Runs a dialog either for the user or from a queue of prepared answers. Normally ExecDialog shows
 * it application-modal and processes events until it is hidden or destroyed. When
 * KESTRANDO_DIALOGS is "auto" it writes the dialog to the transcript instead, and
 * AnswerAutomatically plays the queued answers against the controls, presses the default button if
 * the dialog is still open, and cancels it if that did not close it. One queue serves all dialogs
 * and is used strictly from the front; Pick and Popup answers end the playing and wait for
 * TakeDialogAnswer.
 */
#include "windows/exec_dialog.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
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
    // The pair goes first, so that a CR LF becomes one blank and not two.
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
    // isHidden looks at the label's own state. isVisible would be false for every label while the
    // dialog itself is not shown, as can be the case in automatic mode.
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
        // With no default set, the first button with an accept or yes role is taken, and failing
        // that the first button of the box, so only a box without buttons gives null.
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

// A list item by row number or by its text.
QListWidgetItem* ListItem(QListWidget& list, const QString& which)
{
    bool numbered = false;
    const int row = which.trimmed().toInt(&numbered);
    // A text that reads as a number is a row counted from 0, even if some item has that very text;
    // a row out of range gives null. Other texts must match a whole item, in upper or lower case.
    if (numbered)
        return list.item(row);
    const QList<QListWidgetItem*> found = list.findItems(which.trimmed(), Qt::MatchFixedString);
    return found.isEmpty() ? nullptr : found.first();
}

// Selects the item of that text (or row) and activates it as a double click does.
void ActivateListItem(QListWidget& list, const QString& which)
{
    if (QListWidgetItem* item = ListItem(list, which)) {
        // Made current before the signal, so that a handler asking the list for its current item
        // gets this one.
        list.setCurrentItem(item);
        emit list.itemDoubleClicked(item);
    }
}

// "[list ID] a | b" for each list of the dialog that shows.
void WriteListLines(const QDialog& dialog)
{
    for (const QListWidget* list : dialog.findChildren<QListWidget*>()) {
        bool numbered = false;
        const int id = list->objectName().toInt(&numbered);
        // Lists without a numeric object name have no ID to print. isVisibleTo tells whether the
        // list would show if the dialog did, so it also works before the dialog is shown.
        if (!numbered || !list->isVisibleTo(&dialog))
            continue;
        QStringList items;
        for (int row = 0; row < list->count(); ++row)
            items << OneLine(list->item(row)->text());
        WriteTranscriptLine(QStringLiteral("[list %1] %2").arg(id).arg(items.join(QLatin1String(" | "))).toStdString());
    }
}

void SetControl(QDialog& dialog, int id, const QString& text)
{
    // An unknown number gives null, all the casts below then fail, and the answer has no effect.
    // The same goes for a button that is not checkable.
    QWidget* control = dialog.findChild<QWidget*>(QString::number(id));
    if (auto* line = qobject_cast<QLineEdit*>(control))
        line->setText(text);
    else if (auto* edit = qobject_cast<QPlainTextEdit*>(control))
        edit->setPlainText(text);
    else if (auto* check = qobject_cast<QAbstractButton*>(control); check && check->isCheckable())
        check->setChecked(text.trimmed() != QLatin1String("0"));
    else if (auto* combo = qobject_cast<QComboBox*>(control))
        combo->setCurrentText(text);
    else if (auto* list = qobject_cast<QListWidget*>(control))
        ActivateListItem(*list, text);
}

// Several row numbers separated by blanks; empty unless every word is one.
QList<int> SeveralRows(const QString& text)
{
    QList<int> rows;
    for (const QString& word : text.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        bool numbered = false;
        rows.append(word.toInt(&numbered));
        // A single word that is no number empties the result, so that "3 Red" is left to be looked
        // up as the text of an item.
        if (!numbered)
            return {};
    }
    return rows;
}

// The rows selected together, the first of them current, as Ctrl and the mouse would.
void SelectRows(QListWidget& list, const QList<int>& rows)
{
    list.clearSelection();
    // NoUpdate moves the current item without selecting it, so the selection comes from the loop
    // below alone. The list of rows must not be empty; ActOnControl calls this with two or more.
    if (QListWidgetItem* first = list.item(rows.first()))
        list.setCurrentItem(first, QItemSelectionModel::NoUpdate);
    for (const int row : rows)
        if (QListWidgetItem* item = list.item(row))
            item->setSelected(true);
}

void TypeInto(QWidget& control, const QString& text)
{
    // Selects the old content so that the first typed character replaces it.
    if (auto* line = qobject_cast<QLineEdit*>(&control))
        line->selectAll();
    // A key handler may delete the control; the pointer then turns null and typing stops before
    // the next key.
    const QPointer<QWidget> guarded(&control);
    for (const QChar c : text) {
        // Qt numbers letter keys by their capitals, so "a" is sent as Qt::Key_A with the text "a".
        QKeyEvent press(QEvent::KeyPress, c.toUpper().unicode(), Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(guarded, &press);
        if (!guarded)
            return;
    }
}

void ScrollBy(QScrollBar& bar, const QString& action)
{
    static const std::pair<const char*, QAbstractSlider::SliderAction> Actions[] = {
        {"lineup", QAbstractSlider::SliderSingleStepSub}, {"linedown", QAbstractSlider::SliderSingleStepAdd},
        {"pageup", QAbstractSlider::SliderPageStepSub},   {"pagedown", QAbstractSlider::SliderPageStepAdd},
        {"top", QAbstractSlider::SliderToMinimum},        {"bottom", QAbstractSlider::SliderToMaximum},
    };
    for (const auto& [name, sliderAction] : Actions) {
        if (action.trimmed() == QLatin1String(name)) {
            bar.triggerAction(sliderAction);
            return;
        }
    }
    // Any other text is a position, and one that is no number counts as 0; the bar bounds it to
    // its range. The SliderMove action makes the value follow the position even when tracking is
    // off, and reports it as a drag would.
    bar.setSliderPosition(action.trimmed().toInt());
    bar.triggerAction(QAbstractSlider::SliderMove);
}

QString ControlState(QWidget* control)
{
    if (!control)
        return QStringLiteral("missing");
    // Tested before the kind of control, so a hidden control never reports its content. One that
    // merely sits in a dialog not yet shown still does.
    if (control->isHidden())
        return QStringLiteral("hidden");
    if (auto* line = qobject_cast<QLineEdit*>(control))
        return line->text();
    if (auto* label = qobject_cast<QLabel*>(control))
        return label->text();
    if (auto* text = qobject_cast<QPlainTextEdit*>(control))
        return OneLine(text->toPlainText());
    if (auto* list = qobject_cast<QListWidget*>(control))
        return QString::number(list->selectedItems().isEmpty() ? -1 : list->row(list->selectedItems().first()));
    if (auto* bar = qobject_cast<QScrollBar*>(control))
        return QString::number(bar->sliderPosition());
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        return button->isEnabled() ? button->text() : QStringLiteral("disabled");
    if (auto* combo = qobject_cast<QComboBox*>(control))
        return combo->currentText();
    return control->isVisible() ? QStringLiteral("shown") : QStringLiteral("hidden");
}

// "press|move|release X Y" at a point of the control, with the left button.
void MouseAt(QWidget& control, const QString& text)
{
    const QStringList words = text.simplified().split(QLatin1Char(' '));
    if (words.size() != 3)
        return;
    const QPointF point(words[1].toDouble(), words[2].toDouble());
    // Any first word other than press and release counts as a move.
    const QEvent::Type type = words[0] == QLatin1String("press")     ? QEvent::MouseButtonPress
                              : words[0] == QLatin1String("release") ? QEvent::MouseButtonRelease
                                                                     : QEvent::MouseMove;
    // Qt wants the button that caused the event and, apart from it, those held afterwards: left
    // and left for a press, left and none for a release, none and left for a move, which makes the
    // move a drag.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, point, control.mapToGlobal(point), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(&control, &event);
}

// The control actions of the test seam other than Set and Press.
void ActOnControl(QDialog& dialog, const TDialogAnswer& answer)
{
    QWidget* control = dialog.findChild<QWidget*>(QString::number(answer.Control));
    auto* list = qobject_cast<QListWidget*>(control);
    switch (answer.Action) {
    case TDialogAnswer::Type:
        if (control)
            TypeInto(*control, answer.Text);
        break;
    case TDialogAnswer::Select:
    case TDialogAnswer::DoubleClick:
        // Several rows are selected together for Select only. A single number, a text, or anything
        // given to DoubleClick goes through ListItem as one item.
        if (const QList<int> rows = SeveralRows(answer.Text);
            list && answer.Action == TDialogAnswer::Select && rows.size() > 1) {
            SelectRows(*list, rows);
        } else if (QListWidgetItem* item = list ? ListItem(*list, answer.Text) : nullptr) {
            list->setCurrentItem(item);
            // Changing the current item from code sends no click, so the signals are emitted by
            // hand, in the order the mouse gives them: the click before the double click.
            emit list->itemClicked(item);
            if (answer.Action == TDialogAnswer::DoubleClick)
                emit list->itemDoubleClicked(item);
        }
        break;
    case TDialogAnswer::Scroll:
        if (auto* bar = qobject_cast<QScrollBar*>(control))
            ScrollBy(*bar, answer.Text);
        break;
    case TDialogAnswer::Mouse:
        if (control)
            MouseAt(*control, answer.Text);
        break;
    case TDialogAnswer::Show:
        WriteTranscriptLine(
            QStringLiteral("[control %1] %2").arg(answer.Control).arg(ControlState(control)).toStdString());
        break;
    // AnswerAutomatically handles Set and Press itself and leaves Pick and Popup in the queue, so
    // none of these four arrives here.
    default:
        break;
    }
}

// finished is a reference because click() runs the dialog's handlers at once, and these may end
// the dialog; the test below has to see the value from after the click. A disabled button is not
// clicked, while IDCANCEL without a button of that number rejects the dialog.
void Press(QDialog& dialog, QAbstractButton* button, int id, const bool& finished)
{
    if (button && button->isEnabled())
        button->click();
    else if (!button && id == IDCANCEL)
        dialog.reject();
    if (!finished) {
        WriteTranscriptLine("[dialog stays open]");
        WriteListLines(dialog);
    }
}

int AnswerAutomatically(QDialog& dialog)
{
    WriteTranscriptLine(DialogTranscriptLine(dialog).toStdString());
    WriteListLines(dialog);
    dialog.setResult(StillOpen);
    bool finished = false;
    const auto connection = QObject::connect(&dialog, &QDialog::finished, [&finished] { finished = true; });
    while (!finished && !QueuedAnswers.empty() && QueuedAnswers.front().Action != TDialogAnswer::Pick &&
           QueuedAnswers.front().Action != TDialogAnswer::Popup) {
        // Copied and removed before it is carried out, because the action may open another dialog,
        // whose own run takes its answers from the front of the same queue.
        const TDialogAnswer answer = QueuedAnswers.front();
        QueuedAnswers.pop_front();
        if (answer.Action == TDialogAnswer::Set) {
            SetControl(dialog, answer.Control, answer.Text);
        } else if (answer.Action == TDialogAnswer::Press) {
            Press(dialog, dialog.findChild<QAbstractButton*>(QString::number(answer.Control)), answer.Control,
                  finished);
        } else {
            ActOnControl(dialog, answer);
        }
    }
    if (QAbstractButton* button = DefaultButton(dialog); button && !finished)
        Press(dialog, button, 0, finished);
    // The connected lambda writes to the local finished, and the dialog outlives this call, so the
    // connection must be gone before returning and before done() below sends the signal again.
    QObject::disconnect(connection);
    // The default button may be missing, disabled or refuse to close; the dialog is then
    // cancelled, so the caller does not get the StillOpen preset.
    if (!finished)
        dialog.done(IDCANCEL);
    return dialog.result();
}

}  // namespace

void QueueDialogAnswer(const TDialogAnswer& answer) { QueuedAnswers.push_back(answer); }

std::optional<TDialogAnswer> TakeDialogAnswer(TDialogAnswer::Kind kind)
{
    // An answer of another kind at the front stays there and holds back those behind it, which
    // keeps the answers in the order they were queued.
    if (QueuedAnswers.empty() || QueuedAnswers.front().Action != kind)
        return std::nullopt;
    const TDialogAnswer answer = QueuedAnswers.front();
    QueuedAnswers.pop_front();
    return answer;
}

bool DialogsAnsweredAutomatically()
{
    // Read at each call, so a change of the variable counts from the next dialog on.
    const char* mode = std::getenv("KESTRANDO_DIALOGS");
    return mode && std::string_view(mode) == "auto";
}

QString DialogTranscriptLine(const QDialog& dialog)
{
    // The two-argument arg() fills both places in one pass, so a "%2" within the window title is
    // not replaced.
    return QStringLiteral("[dialog %1] %2").arg(OneLine(dialog.windowTitle()), OneLine(MainTexts(dialog).join(' ')));
}

int ExecDialog(QDialog& dialog)
{
    // Done before the mode is chosen, so the transcript describes the dialog as SetupWindow leaves
    // it.
    if (auto* logoDialog = qobject_cast<TLogoDialog*>(&dialog); logoDialog && !logoDialog->IsSetUp()) {
        logoDialog->MarkSetUp();
        logoDialog->SetupWindow();
    }
    if (DialogsAnsweredAutomatically())
        return AnswerAutomatically(dialog);
    dialog.setWindowModality(Qt::ApplicationModal);
    // Preset so that a dialog merely hidden, without a result of its own, counts as cancelled.
    dialog.setResult(IDCANCEL);
    dialog.show();
    // A handler may delete the dialog while events are processed; the pointer then turns null,
    // which ends the loop and gives IDCANCEL.
    const QPointer<QDialog> running(&dialog);
    while (running && running->isVisible())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return running ? running->result() : IDCANCEL;
}

}  // namespace kestrando

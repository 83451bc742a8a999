/*
 * Checks a typed character before the line edit gets it: keyPressEvent builds the text as it would
 * become, asks the validator and passes the key on if the answer is true.
 * ReplaceWithValidatingEdit swaps such an edit in for a control of a dialog template.
 * AcceptsWholeNumber is a validator for such edits.
 */
#include "choosers/validating_edit.h"

#include <QKeyEvent>

#include <charconv>
#include <string>

#include "platform/code_page.h"
#include "windows/beep.h"
#include "windows/dialog_template.h"

namespace kestrando {

namespace {

constexpr int TextLimit = 254;
constexpr int EditLimit = 13;

}  // namespace

TValidatingEdit::TValidatingEdit(QWidget* parent, std::function<bool(std::string_view)> validator)
    : QLineEdit(parent), validator_(std::move(validator))
{
}

void TValidatingEdit::keyPressEvent(QKeyEvent* event)
{
    const std::string typed = QStringToCodePage(event->text());
    // Backspace, the arrows and combinations with Ctrl or Alt yield no single printable character
    // to check and go straight to the line edit.
    if (typed.size() != 1 || static_cast<unsigned char>(typed[0]) < 32 ||
        (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    std::string would = QStringToCodePage(text()).substr(0, TextLimit);
    int at = cursorPosition();
    // The key will replace the selection, so that is cut out first: typing 7 over the selected 2
    // of 125 checks 175.
    if (hasSelectedText()) {
        at = selectionStart();
        would.erase(static_cast<size_t>(at), static_cast<size_t>(selectionLength()));
    }
    would.insert(static_cast<size_t>(std::min<int>(at, int(would.size()))), typed);
    if (static_cast<unsigned char>(typed[0]) == 255 || int(would.size()) > EditLimit || !validator_(would)) {
        MessageBeep();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

TValidatingEdit* ReplaceWithValidatingEdit(QWidget& dialog, int id, std::function<bool(std::string_view)> validator)
{
    QWidget* old = DialogControl(dialog, id);
    auto* edit = new TValidatingEdit(&dialog, std::move(validator));
    // The new edit takes over the id, and the old control is deleted below, so no pointer to it
    // may be kept across this call.
    edit->setObjectName(QString::number(id));
    if (old) {
        edit->setGeometry(old->geometry());
        edit->setVisible(!old->isHidden());
        delete old;
    }
    return edit;
}

bool AcceptsWholeNumber(std::string_view text, unsigned lo, unsigned hi)
{
    if (text.empty())
        return true;
    // A lone 0 goes on to the range test, but 05 is refused.
    if (text.size() >= 2 && text[0] == '0')
        return false;
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    unsigned long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The parse must use up the whole text: 12a stops early, and a number too large for the type
    // sets the error.
    return error == std::errc{} && end == text.data() + text.size() && value >= lo && value <= hi;
}

}  // namespace kestrando

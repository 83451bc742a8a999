/*
 * Carries out script lines that begin with "@@" by splitting off a name and its operands and then
 * acting on the live Qt widgets. Keys, text, menu items and panel buttons are delivered at once as
 * synthetic events or triggers, while answers meant for a dialog, picker or pop-up are queued with
 * QueueDialogAnswer, so those lines have to run before the window they answer. A menu item, button
 * or pixel that cannot be reached leaves an "unavailable" line in the transcript. Names that are
 * not built in are looked up in a table filled through AddScriptDirective, and an unknown name
 * does nothing.
 */
#include "windows/script_directives.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>

#include <algorithm>
#include <charconv>
#include <map>
#include <optional>
#include <string>

#include "platform/transcript.h"
#include "windows/exec_dialog.h"
#include "windows/logo_windows.h"
#include "windows/ui_menu.h"

namespace kestrando {

namespace {

// Cuts the next word off the front of rest, together with just one space after it, so that a text
// operand keeps further leading spaces: from " 101  ab" it returns "101" and leaves " ab". The
// result is a view into the caller's line, not a copy.
std::string_view NextWord(std::string_view& rest)
{
    while (!rest.empty() && rest.front() == ' ')
        rest.remove_prefix(1);
    // Without a further space, find returns npos; min turns that into the length, so the last word
    // runs to the end.
    const size_t end = std::min(rest.find(' '), rest.size());
    const std::string_view word = rest.substr(0, end);
    // After the last word, end + 1 would lie past the end, and remove_prefix must not go beyond
    // the size.
    rest.remove_prefix(std::min(end + 1, rest.size()));
    return word;
}

// The whole word must be a number: "12" gives 12, while "12x", an empty word or a value too large
// for int gives -1. A minus sign is accepted, so "-5" gives -5.
int NumberOf(std::string_view word)
{
    int value = -1;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    return error == std::errc{} && end == word.data() + word.size() ? value : -1;
}

// The character a key gives without Ctrl or Alt.
QString KeyText(QKeyCombination combination)
{
    const Qt::KeyboardModifiers modifiers = combination.keyboardModifiers();
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return {};
    // Qt numbers letter keys by their capitals, so without Shift the code is moved to the small
    // letter: Key_C is 67, and 67 - 65 + 97 = 99 is "c".
    const int key = combination.key();
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return QChar((modifiers & Qt::ShiftModifier) ? key : key - Qt::Key_A + 'a');
    // In this range the key code is the character itself; keys such as Return or F1 lie outside it
    // and carry no text.
    if (key >= Qt::Key_Space && key <= Qt::Key_AsciiTilde)
        return QChar(key);
    return {};
}

// A directive reaches the window the user would see: activations still pending are done first.
QWidget* KeyTarget()
{
    QCoreApplication::processEvents();
    return QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
}

void SendKey(const QString& text)
{
    // PortableText reads key names such as "Ctrl+S" in the same form whatever the user's language.
    const QKeySequence sequence = QKeySequence::fromString(text, QKeySequence::PortableText);
    if (sequence.isEmpty())
        return;
    // Just the first combination counts; further ones in a sequence like "Ctrl+K, Ctrl+C" are
    // dropped.
    const QKeyCombination combination = sequence[0];
    QWidget* target = KeyTarget();
    if (!target)
        target = MainAppWindow();
    // The handler of the press may close and delete the target, for example Escape in a dialog.
    // The QPointer then turns null and the release is not sent to a dead widget.
    const QPointer<QWidget> guarded(target);
    if (!guarded)
        return;
    QKeyEvent press(QEvent::KeyPress, combination.key(), combination.keyboardModifiers(), KeyText(combination));
    QCoreApplication::sendEvent(guarded, &press);
    if (!guarded)
        return;
    QKeyEvent release(QEvent::KeyRelease, combination.key(), combination.keyboardModifiers(), KeyText(combination));
    QCoreApplication::sendEvent(guarded, &release);
}

// Each character as typed on the keyboard, without Enter.
void SendText(const QString& text)
{
    for (const QChar ch : text) {
        // The target is looked up anew for each character, because the one before may have moved
        // the focus.
        QWidget* target = KeyTarget();
        if (!target)
            return;
        const QPointer<QWidget> guarded(target);
        const char16_t code = ch.toUpper().unicode();
        // Letters need the key code of their capital: "b" becomes "B" and then Key_A + 1. Other
        // characters use their own code, while the event's text keeps the case as written.
        const int key = code >= 'A' && code <= 'Z' ? Qt::Key_A + (code - 'A') : ch.unicode();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
        QCoreApplication::sendEvent(guarded, &press);
        if (!guarded)
            return;
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(ch));
        QCoreApplication::sendEvent(guarded, &release);
    }
}

// The item as the user reaches it: every pop-up of the bar is told it opens first.
QAction* EnabledMenuItem(int command)
{
    // A window without a menu bar, such as a dialog, hands the search over to the main window.
    QWidget* window = QApplication::activeWindow();
    if (!window || !window->findChild<QMenuBar*>())
        window = MainAppWindow();
    QMenuBar* bar = window ? window->findChild<QMenuBar*>() : nullptr;
    // The range is checked before the cast to uint16_t below; otherwise 65537 would wrap to 1 and
    // pick another item. The -1 that NumberOf gives for a bad number ends here too.
    if (!bar || command < 0 || command > 0xFFFF)
        return nullptr;
    for (QAction* top : bar->actions()) {
        if (QMenu* popup = top->menu()) {
            // Handlers of aboutToShow may grey or enable items, so the signal has to come before
            // the enabled state is read.
            emit popup->aboutToShow();
            // The first item with this number decides: if it or its pop-up is disabled the result
            // is nil, and later pop-ups are not searched.
            if (QAction* item = FindMenuItem(*popup, static_cast<uint16_t>(command)))
                return top->isEnabled() && item->isEnabled() ? item : nullptr;
        } else if (!top->isSeparator() && top->data().toInt() == command) {
            return top->isEnabled() ? top : nullptr;
        }
    }
    return nullptr;
}

void ClickMenuItem(int command)
{
    // trigger runs the item's handlers before it returns, so a dialog opened there uses the
    // answers queued by earlier lines.
    if (QAction* item = EnabledMenuItem(command))
        item->trigger();
    else
        WriteTranscriptLine("[menu " + std::to_string(command) + " unavailable]");
}

// An unknown name gives nullopt, which lets RunScriptDirective go on to the names it tests
// afterwards.
std::optional<TDialogAnswer::Kind> ControlActionNamed(std::string_view name)
{
    static constexpr std::pair<std::string_view, TDialogAnswer::Kind> Actions[] = {
        {"type", TDialogAnswer::Type},     {"select", TDialogAnswer::Select}, {"dblclick", TDialogAnswer::DoubleClick},
        {"scroll", TDialogAnswer::Scroll}, {"show", TDialogAnswer::Show},     {"mouse", TDialogAnswer::Mouse},
    };
    for (const auto& [word, kind] : Actions)
        if (word == name)
            return kind;
    return std::nullopt;
}

// Button N of the shown button panel, or nil.
QAbstractButton* PanelButton(int number)
{
    QAbstractButton* button = nullptr;
    // The buttons are found by object name, which is 100 plus the number: button 3 is "103".
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == "ButtonPanel" && top->isVisible())
            button = top->findChild<QAbstractButton*>(QString::number(100 + number));
    return button && button->isVisible() ? button : nullptr;
}

// The held buttons follow Qt's convention: a press already includes the right button, a release no
// longer does.
void SendRightButton(QWidget* button, QEvent::Type type, QPointF at, Qt::KeyboardModifiers modifiers)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::RightButton : Qt::NoButton;
    QMouseEvent event(type, at, button->mapToGlobal(at), Qt::RightButton, held, modifiers);
    QApplication::sendEvent(button, &event);
}

// A button of the button panel, as the mouse clicks it; the panel must be shown.
void ClickPanelButton(int number, std::string_view side)
{
    QAbstractButton* button = PanelButton(number);
    if (!button) {
        WriteTranscriptLine("[button " + std::to_string(number) + " unavailable]");
        return;
    }
    // Only the exact word "left" gives a left click; any other word, or none, is taken as the
    // right button.
    if (side == "left") {
        button->click();
        return;
    }
    // click() stands for the left button only, so the right one is sent as a press and a release
    // at a point just inside the corner.
    const QPointF inside(2, 2);
    SendRightButton(button, QEvent::MouseButtonPress, inside, Qt::NoModifier);
    SendRightButton(button, QEvent::MouseButtonRelease, inside, Qt::NoModifier);
}

// Shift and the right mouse button drag button N of the shown panel by (dx, dy).
void DragPanelButton(int number, int dx, int dy)
{
    QAbstractButton* button = PanelButton(number);
    if (!button) {
        WriteTranscriptLine("[button " + std::to_string(number) + " unavailable]");
        return;
    }
    const QPointF inside(2, 2);
    SendRightButton(button, QEvent::MouseButtonPress, inside, Qt::ShiftModifier);
    // Positions are relative to the button, so a drag by (30, 0) moves the mouse from (2, 2) to
    // (32, 2).
    const QPointF moved = inside + QPointF(dx, dy);
    // For a move Qt expects NoButton as the cause and the right button among those held.
    QMouseEvent move(QEvent::MouseMove, moved, button->mapToGlobal(moved), Qt::NoButton, Qt::RightButton,
                     Qt::ShiftModifier);
    QApplication::sendEvent(button, &move);
    // The button has moved: the release is at the same point of the panel.
    SendRightButton(button, QEvent::MouseButtonRelease, inside, Qt::ShiftModifier);
}

// "[pixel X Y] R G B": the colour the main window shows at (X, Y); negative coordinates count
// from its right or bottom edge.
void WritePixel(std::string_view xWord, std::string_view yWord)
{
    QWidget* main = MainAppWindow();
    int x = 0;
    int y = 0;
    // A word that does not start with a number leaves the coordinate at 0.
    std::from_chars(xWord.data(), xWord.data() + xWord.size(), x);
    std::from_chars(yWord.data(), yWord.data() + yWord.size(), y);
    const std::string line = "[pixel " + std::string(xWord) + " " + std::string(yWord) + "]";
    if (!main) {
        WriteTranscriptLine(line + " unavailable");
        return;
    }
    // Pending events are handled first, so that the picture includes changes made by earlier
    // lines.
    QCoreApplication::processEvents();
    const QImage image = main->grab().toImage();
    // With an image 640 wide, x = -1 becomes 639, the last column; -641 becomes -1 and is reported
    // as unavailable below.
    const QPoint at(x < 0 ? image.width() + x : x, y < 0 ? image.height() + y : y);
    if (!image.valid(at)) {
        WriteTranscriptLine(line + " unavailable");
        return;
    }
    const QColor colour = image.pixelColor(at);
    WriteTranscriptLine(line + " " + std::to_string(colour.red()) + " " + std::to_string(colour.green()) + " " +
                        std::to_string(colour.blue()));
}

// The table is created on first use, so directives can be added even while other static objects
// are being set up. std::less<> lets find take a string_view without building a string.
std::map<std::string, std::function<void(std::string_view)>, std::less<>>& AddedDirectives()
{
    static std::map<std::string, std::function<void(std::string_view)>, std::less<>> added;
    return added;
}

}  // namespace

void AddScriptDirective(std::string name, std::function<void(std::string_view rest)> run)
{
    // Adding a name again replaces its earlier function. Built-in names are tested first, so a
    // function added under "key" would not be reached.
    AddedDirectives()[std::move(name)] = std::move(run);
}

bool IsScriptDirective(std::string_view line) { return line.starts_with("@@"); }

// The line must pass IsScriptDirective, since two characters are cut off unchecked. "@@set 101
// Hello world" gives the name "set", control 101 and the text "Hello world".
void RunScriptDirective(std::string_view line)
{
    std::string_view rest = line.substr(2);
    const std::string_view name = NextWord(rest);
    if (name == "key") {
        SendKey(QString::fromUtf8(rest.data(), qsizetype(rest.size())).trimmed());
    } else if (name == "text") {
        SendText(QString::fromUtf8(rest.data(), qsizetype(rest.size())));
    } else if (name == "menu") {
        ClickMenuItem(NumberOf(NextWord(rest)));
    } else if (name == "set") {
        const int control = NumberOf(NextWord(rest));
        QueueDialogAnswer({TDialogAnswer::Set, control, QString::fromUtf8(rest.data(), qsizetype(rest.size()))});
    } else if (const auto action = ControlActionNamed(name)) {
        const int control = NumberOf(NextWord(rest));
        QueueDialogAnswer({*action, control, QString::fromUtf8(rest.data(), qsizetype(rest.size()))});
    } else if (name == "pick") {
        QueueDialogAnswer({TDialogAnswer::Pick, 0, QString::fromUtf8(rest.data(), qsizetype(rest.size()))});
    } else if (name == "popup") {
        QueueDialogAnswer({TDialogAnswer::Popup, NumberOf(NextWord(rest)), {}});
    } else if (name == "button") {
        // The number is read in a statement of its own because C++ does not fix the order in which
        // call arguments are evaluated; the words could otherwise be swapped.
        const int number = NumberOf(NextWord(rest));
        ClickPanelButton(number, NextWord(rest));
    } else if (name == "drag") {
        const int number = NumberOf(NextWord(rest));
        const std::string_view dx = NextWord(rest);
        const std::string_view dy = NextWord(rest);
        int x = 0;
        int y = 0;
        // Offsets may be negative, and a word that is not a number leaves 0, so no movement on
        // that axis.
        std::from_chars(dx.data(), dx.data() + dx.size(), x);
        std::from_chars(dy.data(), dy.data() + dy.size(), y);
        DragPanelButton(number, x, y);
    } else if (name == "pixel") {
        const std::string_view x = NextWord(rest);
        WritePixel(x, NextWord(rest));
    } else if (name == "press") {
        QueueDialogAnswer({TDialogAnswer::Press, NumberOf(NextWord(rest)), {}});
    } else if (const auto added = AddedDirectives().find(name); added != AddedDirectives().end()) {
        added->second(rest);
    }
}

}  // namespace kestrando

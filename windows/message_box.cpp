/*
 * Translates Windows style bits into a QMessageBox, runs it and maps the clicked button back to a
 * Windows answer. ButtonsOf fixes the order of the kinds, and the list of buttons is filled in
 * step with it, so one index serves both.
 */
#include "windows/message_box.h"

#include <QMessageBox>
#include <QPushButton>

#include <algorithm>
#include <vector>

#include "platform/code_page.h"
#include "texts/ui_strings.h"
#include "windows/exec_dialog.h"
#include "windows/logo_dialog.h"

namespace kestrando {

namespace {

constexpr unsigned ButtonMask = 0x000F;
constexpr unsigned IconMask = 0x00F0;
constexpr unsigned DefaultMask = 0x0F00;

// A button: its answer, UI text and role.
struct ButtonKind {
    int answer;
    uint16_t text;
    QMessageBox::ButtonRole role;
};

constexpr ButtonKind Ok{IDOK, 1, QMessageBox::AcceptRole};
constexpr ButtonKind kCancel{IDCANCEL, 2, QMessageBox::RejectRole};
constexpr ButtonKind kYes{IDYES, 6, QMessageBox::YesRole};
constexpr ButtonKind kNo{IDNO, 7, QMessageBox::NoRole};

std::vector<ButtonKind> ButtonsOf(unsigned style)
{
    switch (style & ButtonMask) {
    case MB_OKCANCEL:
        return {Ok, kCancel};
    case MB_YESNOCANCEL:
        return {kYes, kNo, kCancel};
    case MB_YESNO:
        return {kYes, kNo};
    default:
        return {Ok};
    }
}

QMessageBox::Icon IconOf(unsigned style)
{
    // The icon values are numbers, not flags: 0x30 shares bits with 0x10 and 0x20, so the whole
    // field is compared.
    switch (style & IconMask) {
    case MB_ICONHAND:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONEXCLAMATION:
        return QMessageBox::Warning;
    case MB_ICONASTERISK:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

}  // namespace

int LogoMessageBox(QWidget* owner, std::string_view text, std::string_view caption, unsigned style)
{
    QMessageBox box(IconOf(style), CodePageToQString(caption), CodePageToQString(text), QMessageBox::NoButton, owner);
    const std::vector<ButtonKind> kinds = ButtonsOf(style);
    std::vector<QPushButton*> buttons;
    for (const ButtonKind& kind : kinds) {
        buttons.push_back(box.addButton(CodePageToQString(UiString(kind.text)), kind.role));
        buttons.back()->setObjectName(QString::number(kind.answer));
    }
    // Counts in the order of ButtonsOf: MB_YESNOCANCEL with MB_DEFBUTTON2 gives 0x100 >> 8 = 1,
    // the No button. An index past the end falls back to the last button.
    const size_t defaultIndex = std::min<size_t>((style & DefaultMask) >> 8, buttons.size() - 1);
    box.setDefaultButton(buttons[defaultIndex]);
    // Escape is Cancel when there is one, otherwise the only button.
    const auto cancel =
        std::find_if(kinds.begin(), kinds.end(), [](const ButtonKind& k) { return k.answer == IDCANCEL; });
    // For Yes/No this passes null, and Qt then picks the one button with NoRole itself.
    box.setEscapeButton(cancel != kinds.end() ? buttons[cancel - kinds.begin()]
                                              : (kinds.size() == 1 ? buttons[0] : nullptr));
    // The result is ignored because QMessageBox returns an opaque value for custom buttons;
    // clickedButton tells which one it was.
    ExecDialog(box);
    for (size_t i = 0; i < buttons.size(); ++i)
        if (box.clickedButton() == buttons[i])
            return kinds[i].answer;
    // Nothing was clicked: Cancel if present, else the last button, so No for Yes/No.
    return cancel != kinds.end() ? IDCANCEL : kinds.back().answer;
}

}  // namespace kestrando

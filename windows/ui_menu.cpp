/*
 * Turns the flat menu records of the text table into nested Qt menus and finds items in them by
 * command number. It also gives windows and controls of different Qt classes one common way to
 * have their text set, either directly or by the number of a UI text.
 */
#include "windows/ui_menu.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <vector>

#include "platform/code_page.h"
#include "texts/ui_strings.h"
#include "texts/ui_text_table.h"

namespace kestrando {

namespace {

constexpr size_t WindowTextLength = 50;

}  // namespace

std::unique_ptr<QMenu> BuildUiMenu(const UiMenu& source)
{
    auto menu = std::make_unique<QMenu>();
    // The stack holds the menus still open, with the innermost last. A pop-up record pushes one
    // and an MF_END record pops it, so the records between them land in that pop-up.
    std::vector<QMenu*> open{menu.get()};
    for (const UiMenuRecord& record : source.records) {
        QMenu* current = open.back();
        if (record.flags & MF_END) {
            // The outermost menu stays on the stack even at its own end record, so back() is valid
            // for each record.
            if (open.size() > 1)
                open.pop_back();
        } else if (record.flags & MF_SEPARATOR) {
            current->addSeparator()->setData(0);
        } else if (record.flags & MF_POPUP) {
            QMenu* popup = current->addMenu(CodePageToQString(record.text));
            popup->menuAction()->setEnabled(!(record.flags & MF_GRAYED));
            open.push_back(popup);
        } else {
            QAction* item = current->addAction(CodePageToQString(record.text));
            item->setData(record.command);
            item->setEnabled(!(record.flags & MF_GRAYED));
            // setCheckable has to come first, because Qt ignores setChecked(true) on an action
            // that is not checkable.
            item->setCheckable(record.flags & MF_CHECKED);
            item->setChecked(record.flags & MF_CHECKED);
        }
    }
    // Each pop-up is a child of the menu it was added to, so the returned pointer owns the whole
    // tree.
    return menu;
}

std::unique_ptr<QMenu> LoadUiMenu(std::string_view name)
{
    const UiMenu* menu = BuiltInUiTexts().FindMenu(name);
    return menu ? BuildUiMenu(*menu) : nullptr;
}

QAction* FindMenuItem(const QMenu& menu, uint16_t command)
{
    // Pop-ups are searched in depth as they come. Separators carry the number 0 and are left out,
    // so a search for 0 does not return one.
    for (QAction* action : menu.actions()) {
        if (QMenu* popup = action->menu()) {
            if (QAction* found = FindMenuItem(*popup, command))
                return found;
        } else if (!action->isSeparator() && action->data().toInt() == command) {
            return action;
        }
    }
    return nullptr;
}

void SetWindowText(QWidget* window, const QString& text)
{
    // Null is accepted, so callers can pass the result of a control lookup directly.
    if (!window)
        return;
    // Top-level windows are tested first, so they get a title whatever their class.
    if (window->isWindow())
        window->setWindowTitle(text);
    else if (auto* label = qobject_cast<QLabel*>(window))
        label->setText(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(window))
        button->setText(text);
    else if (auto* line = qobject_cast<QLineEdit*>(window))
        line->setText(text);
    else if (auto* edit = qobject_cast<QPlainTextEdit*>(window))
        edit->setPlainText(text);
    else if (auto* group = qobject_cast<QGroupBox*>(window))
        group->setTitle(text);
    else
        window->setWindowTitle(text);
}

void SetWindowTextById(QWidget* window, uint16_t n)
{
    // The extra byte leaves room for the closing zero after 50 characters.
    char text[WindowTextLength + 1];
    SetWindowText(window, CodePageToQString(UiString(n, text, WindowTextLength)));
}

}  // namespace kestrando

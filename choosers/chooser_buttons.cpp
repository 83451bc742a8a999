/*
 * Labels and enables the result buttons of an open chooser dialog from a small id-to-text table
 * and the two global request flags. The flags must be set before either setup function runs, since
 * they are read once here and later changes do not reach the buttons.
 */
#include "choosers/chooser_buttons.h"

#include <QPushButton>

#include <array>
#include <cstdint>

#include "choosers/chooser_request.h"
#include "windows/dialog_template.h"
#include "windows/ui_menu.h"

namespace kestrando {

namespace {

struct TButtonText {
    int Id;
    uint16_t Text;
};

constexpr std::array<TButtonText, 4> ButtonTexts = {{
    {ChooserRun, 3},
    {ChooserNothing, 5},
    {ChooserInsert, 4},
    {ChooserCancel, 2},
}};

QPushButton* Button(QWidget& dialog, int id) { return qobject_cast<QPushButton*>(DialogControl(dialog, id)); }

}  // namespace

void SetupChooserButtons(QWidget& dialog)
{
    // A dialog may lack some of these controls; a missing one, or one that is not a QPushButton,
    // is skipped.
    for (const TButtonText& button : ButtonTexts)
        if (QPushButton* control = Button(dialog, button.Id))
            SetWindowTextById(control, button.Text);
    QPushButton* run = Button(dialog, ChooserRun);
    QPushButton* insert = Button(dialog, ChooserInsert);
    if (run)
        run->setEnabled(ChooserRunEnabled);
    if (insert)
        insert->setEnabled(ChooserInsertEnabled);
    if (run && insert && !ChooserRunEnabled) {
        run->setDefault(false);
        insert->setDefault(true);
    }
}

void SetupFileChooserButtons(QWidget& dialog, int insertId)
{
    // Both controls must exist as push buttons, because the pointers are used untested. The insert
    // button's id varies by dialog, hence the parameter.
    QPushButton* run = Button(dialog, ChooserRun);
    QPushButton* insert = Button(dialog, insertId);
    if (ChooserRunEnabled || ChooserInsertEnabled) {
        run->setEnabled(ChooserRunEnabled);
        insert->setEnabled(ChooserInsertEnabled);
        if (!ChooserRunEnabled) {
            run->setDefault(false);
            insert->setDefault(true);
        }
    } else {
        SetWindowTextById(run, 1);
        insert->setEnabled(false);
        insert->hide();
    }
}

}  // namespace kestrando

/*
 * Routes button clicks, accept and reject through the virtual Command, so a derived class can step
 * in at one place. The other windows are disabled in the constructor and enabled in the
 * destructor, not when done() is called, so they stay blocked until the object is destroyed.
 */
#include "windows/logo_dialog.h"

#include <QPalette>
#include <QPushButton>

namespace kestrando {

namespace {

const QColor kDialogGrey(192, 192, 192);

}  // namespace

TLogoDialog::TLogoDialog(QWidget* parent) : QDialog(parent)
{
    QPalette colours = palette();
    colours.setColor(QPalette::Window, kDialogGrey);
    colours.setColor(QPalette::Button, kDialogGrey);
    setPalette(colours);
    setAutoFillBackground(true);
    disabledWindows_ = DisableAppWindows(parent);
}

TLogoDialog::TLogoDialog(QWidget* parent, const TDialogTemplate& dialogTemplate) : TLogoDialog(parent)
{
    BuildDialogTemplate(*this, dialogTemplate);
    ConnectButtons();
}

TLogoDialog::~TLogoDialog() { EnableAppWindows(disabledWindows_); }

void TLogoDialog::ConnectButtons()
{
    // Must run after the template is built, as it connects only buttons that already exist; those
    // whose object name is not a number are left alone.
    for (QPushButton* button : findChildren<QPushButton*>(Qt::FindDirectChildrenOnly)) {
        bool numbered = false;
        const int id = button->objectName().toInt(&numbered);
        if (numbered)
            connect(button, &QPushButton::clicked, this, [this, id] { Command(id); });
    }
}

void TLogoDialog::Command(int id)
{
    if (id == IDOK && CanClose())
        done(IDOK);
    if (id == IDCANCEL)
        done(IDCANCEL);
}

void TLogoDialog::reject() { Command(IDCANCEL); }

void TLogoDialog::accept() { Command(IDOK); }

}  // namespace kestrando

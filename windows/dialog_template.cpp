/*
 * Builds the widgets of a dialog from a table of controls. BuildDialogTemplate takes the base
 * units from the dialog's font, scales the frame and each control's rectangle to pixels and has
 * MakeControl create a matching Qt widget as a child of the dialog. The control number becomes the
 * widget's object name, by which DialogControl finds it again. The font has to be set before
 * building, because the geometry is computed once.
 */
#include "windows/dialog_template.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include "platform/code_page.h"
#include "texts/ui_strings.h"
#include "windows/ui_menu.h"

namespace kestrando {

namespace {

// Rounds to the nearest pixel for values from zero up: 7 units at a base width of 6 give (42 + 2)
// / 4 = 11.
int MulDiv(int value, int numerator, int denominator) { return (value * numerator + denominator / 2) / denominator; }

QLabel* MakeStatic(QWidget* parent, Qt::Alignment alignment)
{
    auto* label = new QLabel(parent);
    label->setAlignment(alignment | Qt::AlignTop);
    label->setWordWrap(true);
    return label;
}

QPushButton* MakeButton(QWidget* parent, bool isDefault)
{
    auto* button = new QPushButton(parent);
    // Qt makes push buttons in a dialog auto-default, so a focused one would take over Enter from
    // the template's default button.
    button->setAutoDefault(false);
    button->setDefault(isDefault);
    return button;
}

QWidget* MakeControl(QWidget* parent, const TControlTemplate& control)
{
    switch (control.kind) {
    case ControlKind::Static:
        return MakeStatic(parent, Qt::AlignLeft);
    case ControlKind::CentredStatic:
        return MakeStatic(parent, Qt::AlignHCenter);
    case ControlKind::RightStatic:
        return MakeStatic(parent, Qt::AlignRight);
    case ControlKind::Edit: {
        auto* edit = new QLineEdit(parent);
        edit->setReadOnly(control.style & CS_READONLY);
        return edit;
    }
    case ControlKind::MultiLineEdit: {
        auto* edit = new QPlainTextEdit(parent);
        edit->setReadOnly(control.style & CS_READONLY);
        edit->setLineWrapMode(QPlainTextEdit::NoWrap);
        return edit;
    }
    case ControlKind::Button:
        return MakeButton(parent, false);
    case ControlKind::DefaultButton:
        return MakeButton(parent, true);
    case ControlKind::CheckBox:
        return new QCheckBox(parent);
    case ControlKind::RadioButton:
        return new QRadioButton(parent);
    case ControlKind::GroupBox:
        return new QGroupBox(parent);
    case ControlKind::ListBox:
        return new QListWidget(parent);
    case ControlKind::ComboBox:
        return new QComboBox(parent);
    case ControlKind::Custom:
        return new QWidget(parent);
    case ControlKind::ScrollBar:
        return new QScrollBar(Qt::Horizontal, parent);
    }
    // Reached only by a value outside the enumerators, since the switch covers each of them.
    return new QWidget(parent);
}

}  // namespace

QSize DialogBaseUnits(const QFont& font)
{
    const QFontMetrics metrics(font);
    const int letters =
        metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // Dividing by 26 gives twice the average width of the 52 letters, and the halving then rounds
    // up: 320 pixels give 12, then (12 + 1) / 2 = 6.
    return QSize((letters / 26 + 1) / 2, metrics.height());
}

QRect DialogUnitsToPixels(const QRect& units, QSize base)
{
    return QRect(MulDiv(units.x(), base.width(), 4), MulDiv(units.y(), base.height(), 8),
                 MulDiv(units.width(), base.width(), 4), MulDiv(units.height(), base.height(), 8));
}

void BuildDialogTemplate(QWidget& dialog, const TDialogTemplate& dialogTemplate)
{
    const QSize base = DialogBaseUnits(dialog.font());
    const QRect frame =
        DialogUnitsToPixels(QRect(dialogTemplate.x, dialogTemplate.y, dialogTemplate.cx, dialogTemplate.cy), base);
    dialog.setFixedSize(frame.size());
    // The template's position counts from the owner's top left corner; without an owner it is not
    // used and only the size applies.
    if (QWidget* owner = dialog.parentWidget())
        dialog.move(owner->mapToGlobal(frame.topLeft()));
    if (dialogTemplate.caption)
        SetWindowTextById(&dialog, dialogTemplate.caption);
    for (const TControlTemplate& control : dialogTemplate.controls) {
        QWidget* widget = MakeControl(&dialog, control);
        widget->setObjectName(QString::number(control.id));
        widget->setGeometry(DialogUnitsToPixels(QRect(control.x, control.y, control.cx, control.cy), base));
        if (control.text)
            SetWindowText(widget, CodePageToQString(UiString(control.text)));
        widget->setEnabled(!(control.style & CS_DISABLED));
        // Qt does not show a child added to a parent that is already visible, so the call is
        // needed for plain controls too, not just for hidden ones.
        widget->setVisible(!(control.style & CS_HIDDEN));
    }
}

QWidget* DialogControl(const QWidget& dialog, int id)
{
    // Looks at direct children only, so a widget inside a control cannot be taken for a control of
    // the dialog.
    return dialog.findChild<QWidget*>(QString::number(id), Qt::FindDirectChildrenOnly);
}

}  // namespace kestrando

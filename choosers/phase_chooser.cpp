/*
 * Lets the user pick one phase of an image from a list of painted cells and hands its number back
 * as text. The constructor empties the caller's string, SetupWindow fills the list and fits the
 * window to it, and CanClose writes the number of the selected row. Run and a double click reach
 * CanClose through EndChooser. The string stays empty until CanClose has succeeded.
 */
#include "choosers/phase_chooser.h"

#include <QListWidget>
#include <QPainter>

#include <array>

#include "choosers/chooser_buttons.h"
#include "choosers/chooser_request.h"
#include "choosers/image_cells.h"
#include "graphics/images/image_values.h"
#include "graphics/turtle_shape.h"

namespace kestrando {

namespace {

constexpr int PhaseList = 110;
constexpr uint16_t PhaseHelpTopic = 717;

constexpr std::array<TControlTemplate, 5> PhaseControls = {{
    {PhaseList, ControlKind::ListBox, 0, 6, 6, 204, 60},
    {ChooserRun, ControlKind::DefaultButton, 3, 6, 72, 48, 14},
    {ChooserInsert, ControlKind::Button, 4, 58, 72, 48, 14},
    {ChooserCancel, ControlKind::Button, 2, 110, 72, 48, 14},
    {ChooserNothing, ControlKind::Button, 5, 162, 72, 48, 14},
}};
constexpr TDialogTemplate ChSetPhase = {197, 40, 40, 216, 92, PhaseControls};

QListWidget* List(const QWidget& dialog) { return qobject_cast<QListWidget*>(DialogControl(dialog, PhaseList)); }

}  // namespace

TPhaseChooser::TPhaseChooser(QWidget* parent, std::string& text, TValue shape, unsigned phase)
    : TLogoDialog(parent, ChSetPhase), text_(text), shape_(shape), phase_(phase)
{
    text_.clear();
}

void TPhaseChooser::SetupWindow()
{
    SetupChooserButtons(*this);
    QListWidget* list = List(*this);
    const int cellHeight = ImageCellHeight(font());
    MakeCellList(
        *list,
        [this](QPainter& painter, const QStyleOptionViewItem& option, int row) {
            // The cell is painted in its own picture, with its corner at 0,0, and then copied to
            // the item's place.
            QImage cell(option.rect.size(), QImage::Format_RGB32);
            cell.fill(option.palette.color(QPalette::Base));
            TCellPicture picture;
            // Rows count from 0 and phases from 1, so row 0 shows phase 1. A row beyond the last
            // phase keeps the empty picture.
            if (unsigned(row) < PhaseCount(shape_)) {
                const TPhaseData phase = PhaseData(PhaseOf(shape_, unsigned(row) + 1));
                picture = {phase.Colour, phase.Mask};
            }
            DrawPreviewCell(cell, picture);
            painter.drawImage(option.rect.topLeft(), cell);
            DrawCellLabel(painter, option.rect, font(), option.palette,
                          {QString::number(row + 1), bool(option.state & QStyle::State_Selected),
                           bool(option.state & QStyle::State_HasFocus), false});
        },
        QSize(ImageCellWidth, cellHeight), 1);
    for (unsigned k = 1; k <= PhaseCount(shape_); ++k)
        list->addItem(QString::number(k));
    // Phase 3 selects row 2; phase 0 selects no row.
    if (phase_ >= 1)
        list->setCurrentRow(int(phase_) - 1);
    // The buttons go 8 pixels below the list as it now stands, whatever the template says, so this
    // must follow MakeCellList. The window height is then set from the same bottom edge.
    const int bottom = list->geometry().bottom();
    for (const int id : {ChooserRun, ChooserInsert, ChooserCancel, ChooserNothing})
        if (QWidget* button = DialogControl(*this, id))
            button->move(button->x(), bottom + 8);
    setFixedSize(width(), bottom + 8 + DialogControl(*this, ChooserRun)->height() + 8);
    connect(list, &QListWidget::itemDoubleClicked, this,
            [this] { EndChooser(ChooserRunEnabled ? ChooserRun : ChooserInsert); });
}

void TPhaseChooser::Command(int id)
{
    switch (id) {
    case ChooserRun:
        EndChooser(ChooserRun);
        break;
    case ChooserNothing:
        if (ChooserHelp)
            ChooserHelp(PhaseHelpTopic);
        break;
    default:
        TLogoDialog::Command(id);
        break;
    }
}

bool TPhaseChooser::CanClose()
{
    const QList<QListWidgetItem*> selected = List(*this)->selectedItems();
    // Without a selection the dialog stays open and the text is not touched. Row 2 gives "3".
    if (selected.isEmpty())
        return false;
    text_ = std::to_string(List(*this)->row(selected.first()) + 1);
    return true;
}

// CanClose must come before done, since it is what stores the number. The button becomes the
// dialog's result.
void TPhaseChooser::EndChooser(int button)
{
    if (CanClose())
        done(button);
}

}  // namespace kestrando

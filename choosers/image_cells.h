#pragma once

// The cells of the image and phase lists: a 64-pixel preview above a label band, drawn by the
// lists' owner through a delegate, and laid out in columns of one fixed width.

#include <QStyledItemDelegate>

#include <functional>

#include "platform/draw_types.h"

class QListWidget;

namespace kestrando {

constexpr int ImageCellWidth = 70;

// The height of a cell: the font's text height and leading plus 68.
int ImageCellHeight(const QFont& font);
// The label band's height: the font's text height and leading.
int CellLabelHeight(const QFont& font);

// A picture to show in a cell: colour bitmap and mask (0 for none).
struct TCellPicture {
    THandle Colour = 0;
    THandle Mask = 0;
};

// The picture centred in the top of a cell of that size, stretched down when a side passes 64,
// the mask ANDed and the colour XORed; then the black grid line at the right and bottom.
void DrawPreviewCell(QImage& cell, const TCellPicture& picture);
// The picture at the cell's top left, its own width and at most 64 pixels high.
void DrawPhaseCell(QImage& cell, const TCellPicture& picture);

struct TCellLabel {
    QString Text;
    bool Highlighted = false;  // selected, with highlighting allowed
    bool Focused = false;      // the focus frame, with highlighting allowed
    bool Light = false;        // the light band of the cursor form's phase list
};
// The label band at the bottom of the cell, its text in lower case.
void DrawCellLabel(QPainter& painter, const QRect& cell, const QFont& font, const QPalette& colours,
                   const TCellLabel& label);

// Paints one cell of a list: the item's row, the cell's rectangle and the delegate's state.
using TCellPainter = std::function<void(QPainter& painter, const QStyleOptionViewItem& option, int row)>;

class TCellDelegate : public QStyledItemDelegate {
public:
    TCellDelegate(QObject* parent, TCellPainter painter, QSize cell);
    void SetCellSize(QSize cell) { cell_ = cell; }
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    TCellPainter painter_;
    QSize cell_;
};

// Makes the list a row of owner-drawn cells in columns of that size, scrolled sideways with the
// scroll bar always shown; rows is the number of cell rows it is high.
TCellDelegate* MakeCellList(QListWidget& list, TCellPainter painter, QSize cell, int rows);
// The list's height for that many rows of cells.
int CellListHeight(const QListWidget& list, int cellHeight, int rows);
// Gives the list columns of a new width.
void SetCellWidth(QListWidget& list, TCellDelegate& delegate, int width);

}  // namespace kestrando

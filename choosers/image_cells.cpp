/*
 * Draws the owner-drawn cells of the image and phase lists and gives those lists their column
 * layout. The pictures are bitmap handles looked up in the graphics objects and combined pixel by
 * pixel into a QImage of the cell's size; the caller then paints that image and puts the label
 * over it with a QPainter. MakeCellList must dress a list before SetCellWidth can change its
 * columns, since the grid size it sets is where the cell height is kept.
 */
#include "choosers/image_cells.h"

#include <QFontMetrics>
#include <QListWidget>
#include <QPainter>
#include <QScrollBar>

#include "platform/draw_context.h"
#include "platform/graphics_objects.h"
#include "platform/nearest_stretch.h"

namespace kestrando {

namespace {

// Two rows above the preview, its 64 rows, and two for the gap and grid line. With a 15-pixel
// label the cell is 83 high: preview in rows 2 to 65, label in 67 to 81, grid line in 82.
constexpr int CellExtra = 68;
constexpr TBlitColours MaskColours{0, Rgb(255, 255, 255), Rgb(255, 255, 255)};
const QColor LightBand(240, 240, 240);

void Blit(QImage& cell, int x, int y, const QImage& source, TBlitOp op)
{
    BlitImage(cell, {0, 0, cell.width(), cell.height()}, x, y, source.width(), source.height(), source, 0, 0, op,
              MaskColours);
}

// The mask ANDed, then the colour XORed; without a mask the colour is copied.
void DrawMasked(QImage& cell, int x, int y, const QImage& colour, const QImage* mask)
{
    // The order matters: the AND keeps the background where the mask is white and blackens the
    // picture's shape, so that the XOR then puts the colours there unchanged.
    if (mask) {
        Blit(cell, x, y, *mask, TBlitOp::And);
        Blit(cell, x, y, colour, TBlitOp::Xor);
    } else {
        Blit(cell, x, y, colour, TBlitOp::Copy);
    }
}

}  // namespace

int CellLabelHeight(const QFont& font)
{
    const QFontMetrics metrics(font);
    return metrics.height() + metrics.leading();
}

int ImageCellHeight(const QFont& font) { return CellLabelHeight(font) + CellExtra; }

void DrawPreviewCell(QImage& cell, const TCellPicture& picture)
{
    const QImage* colour = GraphicsObjects().Bitmap(picture.Colour);
    if (colour && !colour->isNull()) {
        const QImage* mask = GraphicsObjects().Bitmap(picture.Mask);
        int w = colour->width(), h = colour->height();
        FitPreviewSize(w, h, PreviewSide);
        // A 40 by 32 picture in a 70-pixel cell lands at x 15 and y 2 + 16 = 18.
        const int x = (cell.width() - w) / 2, y = 2 + (PreviewSide - h) / 2;
        if (w == colour->width() && h == colour->height()) {
            DrawMasked(cell, x, y, *colour, mask);
        } else {
            const QImage stretched = StretchNearest(*colour, w, h);
            if (mask) {
                const QImage stretchedMask = StretchNearest(*mask, w, h);
                DrawMasked(cell, x, y, stretched, stretchedMask.isNull() ? nullptr : &stretchedMask);
            } else if (!stretched.isNull()) {
                TDrawContext dc(&cell);
                // On a rectangle filled with black, the OR yields exactly the picture's own
                // colours.
                dc.FillRect({x, y, x + w, y + h}, TBrush{TBrushKind::Solid, 0, THatchStyle::Horizontal});
                Blit(cell, x, y, stretched, TBlitOp::Or);
            }
        }
    }
    TDrawContext dc(&cell);
    const TBrush black{TBrushKind::Solid, 0, THatchStyle::Horizontal};
    // Drawn after the picture, and also for a cell without one, so the grid stays unbroken.
    dc.FillRect({cell.width() - 1, 0, cell.width(), cell.height()}, black);
    dc.FillRect({0, cell.height() - 1, cell.width(), cell.height()}, black);
}

void DrawPhaseCell(QImage& cell, const TCellPicture& picture)
{
    const QImage* colour = GraphicsObjects().Bitmap(picture.Colour);
    if (!colour || colour->isNull())
        return;
    const QImage* mask = GraphicsObjects().Bitmap(picture.Mask);
    const int h = std::min(colour->height(), PreviewSide);
    // Rows past the preview's height are cut off, not squeezed, which keeps a phase at its true
    // scale.
    const QImage top = colour->copy(0, 0, colour->width(), h);
    if (mask) {
        const QImage maskTop = mask->copy(0, 0, mask->width(), std::min(mask->height(), PreviewSide));
        DrawMasked(cell, 0, 0, top, &maskTop);
    } else {
        DrawMasked(cell, 0, 0, top, nullptr);
    }
}

void DrawCellLabel(QPainter& painter, const QRect& cell, const QFont& font, const QPalette& colours,
                   const TCellLabel& label)
{
    const int g = CellLabelHeight(font);
    // Right and bottom are one past the last pixel, unlike QRect::right() and bottom().
    const int left = cell.left(), right = cell.left() + cell.width(), bottom = cell.top() + cell.height();
    const QColor band = label.Light         ? LightBand
                        : label.Highlighted ? colours.color(QPalette::Highlight)
                                            : colours.color(QPalette::Base);
    const QColor text = label.Highlighted ? colours.color(QPalette::HighlightedText) : colours.color(QPalette::Text);
    // The light band covers the cell's full width and last row. The other one stops a pixel short
    // at the right and bottom, where DrawPreviewCell has put its grid lines.
    if (label.Light)
        painter.fillRect(QRect(left, bottom - g - 2, right - left, g + 2), band);
    else
        painter.fillRect(QRect(left, bottom - g - 1, right - left - 1, g), band);
    painter.setFont(font);
    painter.setPen(text);
    painter.drawText(QRect(left + 2, bottom - g - 1, right - left - 2, g), Qt::AlignLeft | Qt::AlignTop,
                     label.Text.toLower());
    if (label.Focused && !label.Light) {
        QPen dotted(Qt::black, 1, Qt::DotLine);
        painter.setPen(dotted);
        painter.drawLine(left, bottom - g - 1, right - 2, bottom - g - 1);
        painter.drawLine(left, bottom - 2, right - 2, bottom - 2);
        painter.drawLine(left, bottom - g - 1, left, bottom - 2);
        painter.drawLine(right - 2, bottom - g - 1, right - 2, bottom - 2);
    }
}

TCellDelegate::TCellDelegate(QObject* parent, TCellPainter painter, QSize cell)
    : QStyledItemDelegate(parent), painter_(std::move(painter)), cell_(cell)
{
}

void TCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (index.row() < 0)
        return;
    // The cell painter changes font and pen; restoring them keeps one cell's settings out of the
    // next.
    painter->save();
    painter_(*painter, option, index.row());
    painter->restore();
}

QSize TCellDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const { return cell_; }

int CellListHeight(const QListWidget& list, int cellHeight, int rows)
{
    // Two rows of 83 with a 1-pixel frame and a 16-pixel scroll bar make 166 + 2 + 16 = 184.
    return rows * cellHeight + 2 * list.frameWidth() + list.horizontalScrollBar()->sizeHint().height();
}

TCellDelegate* MakeCellList(QListWidget& list, TCellPainter painter, QSize cell, int rows)
{
    // The list is the delegate's parent and deletes it, because setItemDelegate takes no
    // ownership. The returned pointer is good as long as the list lives.
    auto* delegate = new TCellDelegate(&list, std::move(painter), cell);
    list.setItemDelegate(delegate);
    list.setViewMode(QListView::ListMode);
    list.setFlow(QListView::TopToBottom);
    // Cells run down a column and wrap to the next one on the right, so a list one row high
    // becomes a strip scrolled sideways.
    list.setWrapping(true);
    list.setResizeMode(QListView::Adjust);
    list.setUniformItemSizes(true);
    list.setSpacing(0);
    list.setGridSize(cell);
    list.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    list.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list.resize(list.width(), CellListHeight(list, cell.height(), rows));
    return delegate;
}

void SetCellWidth(QListWidget& list, TCellDelegate& delegate, int width)
{
    const QSize cell(width, list.gridSize().height());
    // The delegate's size hint and the list's grid must change together.
    delegate.SetCellSize(cell);
    list.setGridSize(cell);
}

}  // namespace kestrando

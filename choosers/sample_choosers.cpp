/*
 * Offers line styles, fill patterns, pen widths and Logo colours as painted samples beside an edit
 * for the number. Each constructor passes its template and help topic to TChooserDialog and keeps
 * the starting value. SetupWindow calls SetupChooser and then AddValueField, which receives the
 * range, the starting text and row, the function from row to value and the check for typed text.
 * PaintItem draws the sample for the value it is given.
 */
#include "choosers/sample_choosers.h"

#include <QLineEdit>
#include <QPainter>
#include <QPolygon>

#include <array>

#include "choosers/chooser_request.h"
#include "choosers/validating_edit.h"
#include "platform/logo_colours.h"
#include "windows/beep.h"

namespace kestrando {

namespace {

constexpr int ValueList = 106;
constexpr int ValueEdit = 104;
constexpr int WidthSample = 111;
constexpr int SampleLeft = 14;

// The position here is the row number in the list. SetupWindow passes 0 to 6 as the rows, so that
// bound must change with the number of entries.
constexpr std::array<uint16_t, 7> PenWidths = {1, 2, 3, 5, 7, 10, 15};
// The index is the line style's number; the five entries match the range 0 to 4 that the edit
// accepts.
constexpr std::array<Qt::PenStyle, 5> LineStyles = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                                    Qt::DashDotDotLine};
// Patterns 1 to 6 use entries 0 to 5, because pattern 0 is a plain fill and has no entry.
constexpr std::array<Qt::BrushStyle, 6> Hatches = {Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern,
                                                   Qt::FDiagPattern, Qt::HorPattern,   Qt::VerPattern};

constexpr std::array<TControlTemplate, 6> LineStyleControls = {{
    {ValueList, ControlKind::ListBox, 0, 6, 6, 90, 70},
    {ValueEdit, ControlKind::Edit, 0, 102, 6, 40, 12},
    {ChooserRun, ControlKind::DefaultButton, 0, 150, 6, 50, 14},
    {ChooserInsert, ControlKind::Button, 0, 150, 24, 50, 14},
    {ChooserCancel, ControlKind::Button, 0, 150, 42, 50, 14},
    {ChooserNothing, ControlKind::Button, 0, 150, 60, 50, 14},
}};
constexpr TDialogTemplate LineStyleTemplate = {0, 40, 40, 206, 82, LineStyleControls};

constexpr std::array<TControlTemplate, 6> FillPatternControls = {{
    {ValueList, ControlKind::ListBox, 0, 6, 6, 90, 70},
    {ValueEdit, ControlKind::Edit, 0, 102, 6, 40, 12},
    {ChooserRun, ControlKind::DefaultButton, 0, 150, 6, 50, 14},
    {ChooserInsert, ControlKind::Button, 0, 150, 24, 50, 14},
    {ChooserCancel, ControlKind::Button, 0, 150, 42, 50, 14},
    {ChooserNothing, ControlKind::Button, 0, 150, 60, 50, 14},
}};
constexpr TDialogTemplate FillPatternTemplate = {0, 40, 40, 206, 82, FillPatternControls};

constexpr std::array<TControlTemplate, 7> PenWidthControls = {{
    {ValueList, ControlKind::ListBox, 0, 6, 6, 90, 70},
    {ValueEdit, ControlKind::Edit, 0, 102, 6, 40, 12},
    {WidthSample, ControlKind::Custom, 0, 102, 22, 40, 54},
    {ChooserRun, ControlKind::DefaultButton, 0, 150, 6, 50, 14},
    {ChooserInsert, ControlKind::Button, 0, 150, 24, 50, 14},
    {ChooserCancel, ControlKind::Button, 0, 150, 42, 50, 14},
    {ChooserNothing, ControlKind::Button, 0, 150, 60, 50, 14},
}};
constexpr TDialogTemplate PenWidthTemplate = {0, 40, 40, 206, 82, PenWidthControls};

constexpr std::array<TControlTemplate, 6> ColourIndexControls = {{
    {ValueList, ControlKind::ListBox, 0, 6, 6, 90, 70},
    {ValueEdit, ControlKind::Edit, 0, 102, 6, 40, 12},
    {ChooserRun, ControlKind::DefaultButton, 0, 150, 6, 50, 14},
    {ChooserInsert, ControlKind::Button, 0, 150, 24, 50, 14},
    {ChooserCancel, ControlKind::Button, 0, 150, 42, 50, 14},
    {ChooserNothing, ControlKind::Button, 0, 150, 60, 50, 14},
}};
constexpr TDialogTemplate ColourIndexTemplate = {0, 40, 40, 206, 82, ColourIndexControls};

int Identity(int v) { return v; }

QColor QColourOf(TColourValue rgb) { return QColor(RedOf(rgb), GreenOf(rgb), BlueOf(rgb)); }

// The arrow that marks a selected line sample.
void PaintArrow(QPainter& painter, const QRect& rect)
{
    const int middle = rect.center().y() + 1;
    const QPolygon arrow(
        {QPoint(rect.left() + 2, middle - 4), QPoint(rect.left() + 9, middle), QPoint(rect.left() + 2, middle + 4)});
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(Qt::black));
    painter.drawPolygon(arrow);
}

void PaintLineItem(QPainter& painter, const QRect& rect, bool selected, const QPen& pen)
{
    painter.fillRect(rect, QColor(Qt::white));
    if (selected)
        PaintArrow(painter, rect);
    // The clip keeps a thick line out of the 14 pixels at the left, where the arrow stands, and
    // out of the last two pixels at the right. It must follow the background and the arrow, which
    // lie outside it, and it stays set on the painter after the return.
    painter.setClipRect(rect.adjusted(SampleLeft, 0, -2, 0));
    painter.setPen(pen);
    const int y = rect.center().y();
    painter.drawLine(rect.left() + SampleLeft, y, rect.right() - 2, y);
}

}  // namespace

// The widget takes the id as its object name and, if a control had that id, its geometry too. It
// is not given a parent here, so it must already be a child of the dialog. The old control is
// deleted at once, and pointers to it must not be used afterwards.
QWidget* ReplaceControl(QWidget& dialog, int id, QWidget* widget)
{
    QWidget* old = DialogControl(dialog, id);
    widget->setObjectName(QString::number(id));
    if (old) {
        widget->setGeometry(old->geometry());
        delete old;
    }
    return widget;
}

void PaintColourItem(QPainter& painter, const QRect& rect, int colour, bool selected)
{
    painter.fillRect(rect, QColor(192, 192, 192));
    // Just the low byte of the number counts, so 256 would show the same colour as 0.
    const QColor logo = QColourOf(LogoColourOfIndex(uint16_t(colour & 0xFF)));
    painter.fillRect(rect.adjusted(3, 3, -3, -3), logo);
    if (selected) {
        painter.setPen(Qt::black);
        painter.setBrush(Qt::NoBrush);
        // With a thin pen drawRect reaches one pixel beyond the rectangle's size, so the rectangle
        // is made one smaller to keep the frame inside the item.
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
    }
}

// ---- line styles ----

TLineStyleChooser::TLineStyleChooser(QWidget* parent, std::string& text, uint16_t code, uint8_t value)
    : TChooserDialog(parent, text, code, LineStyleTemplate, 709), value_(ChooserRunEnabled ? value : 0)
{
}

// The caller's value is the starting one just when ChooserRunEnabled is set; otherwise the chooser
// starts at 0. Row and style number are equal, so value_ serves both as the text and as the
// selected row.
void TLineStyleChooser::SetupWindow()
{
    SetupChooser(27);
    AddValueField(ValueList, ValueEdit, std::to_string(value_), 0, 4, 1, value_, Identity,
                  [](std::string_view t) { return AcceptsWholeNumber(t, 0, 4); });
}

void TLineStyleChooser::PaintItem(QPainter& painter, const QRect& rect, int, int value, bool selected)
{
    // The remainder keeps the index inside the table: 4 stays 4, and 5 would wrap to 0.
    PaintLineItem(painter, rect, selected, QPen(QBrush(Qt::black), 1, LineStyles[size_t(value) % LineStyles.size()]));
}

// ---- fill patterns ----

TFillPatternChooser::TFillPatternChooser(QWidget* parent, std::string& text, uint16_t code, uint8_t value)
    : TChooserDialog(parent, text, code, FillPatternTemplate, 713), value_(ChooserRunEnabled ? value : 0)
{
}

// The range runs to 6, one more than the last index of Hatches, because 0 is the plain fill.
void TFillPatternChooser::SetupWindow()
{
    SetupChooser(29);
    AddValueField(ValueList, ValueEdit, std::to_string(value_), 0, 6, 2, value_, Identity,
                  [](std::string_view t) { return AcceptsWholeNumber(t, 0, 6); });
}

void TFillPatternChooser::PaintItem(QPainter& painter, const QRect& rect, int, int value, bool selected)
{
    painter.fillRect(rect, QColor(192, 192, 192));
    painter.setPen(Qt::white);
    // Pattern 0 is filled with Logo colour 0. The others are shifted down by one, so 1 takes
    // Hatches[0] and 6 takes Hatches[5].
    if (value == 0)
        painter.setBrush(QColourOf(LogoColourOfIndex(0)));
    else
        painter.setBrush(QBrush(Qt::black, Hatches[size_t(value - 1) % Hatches.size()]));
    // The right and bottom edges move in by 3 and the others by 2, which leaves an even margin of
    // 2 because drawRect reaches one pixel further. The selection frame is drawn in that margin.
    painter.drawRect(rect.adjusted(2, 2, -3, -3));
    if (selected) {
        painter.setPen(Qt::black);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
    }
}

// ---- pen widths ----

TPenWidthChooser::TPenWidthChooser(QWidget* parent, std::string& text, uint16_t code, uint16_t width)
    : TChooserDialog(parent, text, code, PenWidthTemplate, 711), width_(ChooserRunEnabled ? width : 1),
      sample_(new TPenWidthSample(this))
{
    // The sample is a child of the dialog, which owns it. It is put in place here and not in
    // SetupWindow, so Sample() can be used as soon as the chooser is built.
    ReplaceControl(*this, WidthSample, sample_);
    sample_->ShowWidth(width_);
}

void TPenWidthChooser::SetupWindow()
{
    SetupChooser(28);
    // Stays -1 when the width is not in the table: 5 selects row 3, while 4 appears in the edit
    // with no row selected.
    int selected = -1;
    for (size_t i = 0; i < PenWidths.size(); ++i)
        if (PenWidths[i] == width_)
            selected = int(i);
    // Here 0 and 6 are row numbers, not widths; the function turns row 5 into width 10. The edit
    // is not bound to the table and takes 0 to 65535.
    AddValueField(
        ValueList, ValueEdit, std::to_string(width_), 0, 6, 1, selected,
        [](int v) { return int(PenWidths[size_t(v)]); },
        [](std::string_view t) { return AcceptsWholeNumber(t, 0, 65535); });
}

// Keeps the sample in step with the typed number. Empty or unacceptable text shows width 0, which
// Qt draws as a line one pixel wide. The test for empty text is needed because std::stoul throws
// when there are no digits.
void TPenWidthChooser::EditChanged(int)
{
    const std::string text = qobject_cast<QLineEdit*>(DialogControl(*this, ValueEdit))->text().toStdString();
    uint16_t width = 0;
    if (AcceptsWholeNumber(text, 0, 65535) && !text.empty())
        width = uint16_t(std::stoul(text));
    sample_->ShowWidth(width);
}

void TPenWidthChooser::PaintItem(QPainter& painter, const QRect& rect, int, int value, bool selected)
{
    // The flat cap ends the line at its end points; Qt's default square cap would lengthen it by
    // half the pen width.
    PaintLineItem(painter, rect, selected, QPen(QBrush(Qt::black), value, Qt::SolidLine, Qt::FlatCap));
}

void TPenWidthSample::ShowWidth(uint16_t width)
{
    width_ = width;
    update();
}

void TPenWidthSample::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The white fill is one pixel smaller on each side, which leaves the black as a frame.
    painter.fillRect(rect(), Qt::black);
    painter.fillRect(rect().adjusted(1, 1, -1, -1), Qt::white);
    const int x = width() / 2;
    painter.setPen(QPen(QBrush(Qt::black), width_, Qt::SolidLine, Qt::FlatCap));
    // The ends move inwards as the pen grows: width 10 runs from y 7 to height - 8.
    painter.drawLine(x, width_ / 2 + 2, x, height() - width_ / 2 - 3);
}

// ---- Logo colours ----

TColourIndexChooser::TColourIndexChooser(QWidget* parent, std::string& text, uint16_t code, uint8_t value)
    : TColourIndexChooser(parent, text, code, value, ColourIndexTemplate, 715)
{
}

// The public constructor comes through here with its own template; a derived chooser can bring
// another. SetupWindow and CanClose use the controls ValueList and ValueEdit, so a template used
// with them needs both. Unlike the other choosers here, this one keeps the value whatever
// ChooserRunEnabled says.
TColourIndexChooser::TColourIndexChooser(QWidget* parent, std::string& text, uint16_t code, uint8_t value,
                                         const TDialogTemplate& dialogTemplate, uint16_t helpTopic)
    : TChooserDialog(parent, text, code, dialogTemplate, helpTopic), Value(value)
{
}

void TColourIndexChooser::SetupWindow()
{
    SetupChooser(25);
    AddValueField(ValueList, ValueEdit, std::to_string(Value), 0, 15, 4, Value, Identity,
                  [](std::string_view t) { return AcceptsWholeNumber(t, 0, 15); });
}

// A number outside 0 to 15, such as 16, beeps and keeps the dialog open. Empty text is not refused
// here but left to the base class to judge.
bool TColourIndexChooser::CanClose()
{
    const std::string text = qobject_cast<QLineEdit*>(DialogControl(*this, ValueEdit))->text().toStdString();
    if (!text.empty() && !AcceptsWholeNumber(text, 0, 15)) {
        MessageBeep();
        return false;
    }
    return TChooserDialog::CanClose();
}

void TColourIndexChooser::PaintItem(QPainter& painter, const QRect& rect, int, int value, bool selected)
{
    PaintColourItem(painter, rect, value, selected);
}

}  // namespace kestrando

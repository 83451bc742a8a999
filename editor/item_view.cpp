/*
 * Paints the small captioned windows that show a printed item, and stacks them in a scrolling
 * area. Refresh fills either the lines or the picture and sizes the view to it; painting works
 * from these, so a change in the workspace shows only after another Refresh. Whoever resizes or
 * deletes a view calls UpdateRange afterwards, or the scrolling area keeps its old extent.
 */
#include "editor/item_view.h"

#include "graphics/images/phase_drawing.h"
#include "interpreter/heap/objects.h"
#include "interpreter/heap/roots.h"
#include "interpreter/workspace/workspace.h"
#include "platform/code_page.h"
#include "platform/draw_context.h"
#include "platform/raster_target.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <limits>

namespace kestrando {

namespace {

constexpr int kBorder = 1;
constexpr int kGap = 2;
constexpr int kMinimumWidth = 60;
constexpr int kPhaseGap = 2;

}  // namespace

TItemView::TItemView(QWidget* container, TItemKind kind, std::string name, const QFont& font)
    : TLogoWindow(container), kind_(kind), name_(std::move(name)), font_(font)
{
    // Gives the view its size before the container measures it.
    Refresh();
}

int TItemView::CaptionHeight() const { return QFontMetrics(QWidget::font()).height() + 4; }

void TItemView::DrawPhases()
{
    const TValue symbol = FindWord(name_);
    LocalRoot image = symbol != Nil ? TValue{Symbol(symbol).Value} : Nil;
    int width = 0;
    int height = 0;
    MeasureImagePhases(image, kPhaseGap, width, height);
    // An empty image leaves phases_ null, as Refresh has just set it, and the view shrinks to its
    // caption and border.
    if (width <= 0 || height <= 0)
        return;
    phases_ = NewColourBitmap(width, height);
    phases_.fill(palette().color(QPalette::Base));
    TDrawContext dc(&phases_);
    DrawImagePhases(dc, 0, 0, kPhaseGap, image, 1, std::numeric_limits<unsigned>::max());
}

void TItemView::Refresh()
{
    const TItemText text = PrintItemText(kind_, name_);
    // Both are cleared because a variable can change between text and picture from one refresh to
    // the next.
    lines_.clear();
    phases_ = QImage();
    if (text.Picture) {
        DrawPhases();
        const int captionWidth =
            QFontMetrics(QWidget::font()).horizontalAdvance(CodePageToQString(name_)) + 2 * kGap + 2 * kBorder;
        // A picture 40 pixels wide asks for 43 and so gets the minimum of 60, or more if the
        // caption needs it.
        resize(std::max({kMinimumWidth, captionWidth, phases_.width() + 2 * kBorder + 1}),
               CaptionHeight() + phases_.height() + 2 * kBorder);
        update();
        return;
    }
    std::size_t start = 0;
    // The line ends separate lines: "a\r\nb" gives two, and so does "a\r\nb\r\n". A long line is
    // cut at ViewLineLimit bytes, but the next start is counted from its real end, so the rest is
    // dropped and not shown as another line.
    while (start < text.Text.size()) {
        std::size_t end = text.Text.find("\r\n", start);
        if (end == std::string::npos)
            end = text.Text.size();
        lines_.push_back(text.Text.substr(start, std::min<std::size_t>(end - start, ViewLineLimit)));
        start = end + 2;
    }
    const QFontMetrics metrics(font_);
    const QFontMetrics captionMetrics(QWidget::font());
    int widest = captionMetrics.horizontalAdvance(CodePageToQString(name_)) + 2 * kGap;
    for (const std::string& line : lines_)
        widest = std::max(widest, metrics.horizontalAdvance(CodePageToQString(line)) + metrics.averageCharWidth());
    // An empty text still gets the height of one line.
    const int lines = std::max<int>(1, static_cast<int>(lines_.size()));
    resize(std::max(kMinimumWidth, widest + 2 * kBorder),
           CaptionHeight() + lines * metrics.lineSpacing() + 2 * kBorder);
    update();
}

void TItemView::SetActive(bool active)
{
    if (active_ == active)
        return;
    active_ = active;
    update();
}

void TItemView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPalette::ColorGroup group = active_ ? QPalette::Active : QPalette::Inactive;
    painter.fillRect(rect(), palette().color(QPalette::Base));
    const QRect caption(0, 0, width(), CaptionHeight());
    painter.fillRect(caption, active_ ? palette().color(group, QPalette::Highlight) : palette().color(QPalette::Mid));
    painter.setPen(palette().color(group, active_ ? QPalette::HighlightedText : QPalette::Text));
    painter.drawText(caption.adjusted(kGap, 0, -kGap, 0), Qt::AlignVCenter | Qt::AlignLeft, CodePageToQString(name_));
    if (!phases_.isNull())
        painter.drawImage(kBorder, caption.bottom() + 1, phases_);
    painter.setPen(palette().color(QPalette::Text));
    painter.setFont(font_);
    const QFontMetrics metrics(font_);
    // drawText takes the baseline, so the first line lies one ascent below the caption.
    int y = caption.bottom() + 1 + metrics.ascent();
    for (const std::string& line : lines_) {
        painter.drawText(kBorder + kGap, y, CodePageToQString(line));
        y += metrics.lineSpacing();
    }
    // The frame is drawn last so that the background and caption do not cover it.
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TItemView::mousePressEvent(QMouseEvent* event)
{
    raise();
    // DragStarted may follow on the same view, so a Pressed handler must not delete it.
    if (Pressed)
        Pressed(*this, event->modifiers() & Qt::ControlModifier);
    if (event->button() == Qt::RightButton && (event->modifiers() & Qt::ShiftModifier) && DragStarted)
        DragStarted(*this);
}

void TItemView::mouseDoubleClickEvent(QMouseEvent*)
{
    if (DoubleClicked)
        DoubleClicked(*this);
}

TItemContainer::TItemContainer(QWidget* parent) : QScrollArea(parent), content_(new QWidget)
{
    setWidget(content_);
    setWidgetResizable(false);
    content_->resize(0, 0);
}

TItemView* TItemContainer::CreateView(TItemKind kind, const std::string& name, bool atTop)
{
    int y = 0;
    if (!atTop)
        for (const TItemView* view : content_->findChildren<TItemView*>())
            if (view->isVisible())
                y = std::max(y, view->geometry().bottom() + 1 + kGap);
    auto* view = new TItemView(content_, kind, name, font());
    view->move(0, y);
    view->show();
    view->raise();
    // The content must have its new size before the scrolling, which cannot go beyond it.
    UpdateRange();
    ensureVisible(0, y, 0, 0);
    return view;
}

void TItemContainer::UpdateRange()
{
    QRect shown;
    for (const TItemView* view : content_->findChildren<TItemView*>())
        if (!view->isHidden())
            shown |= view->geometry();
    // With no view the rectangle is null and its right() is -1, so the content becomes 0 by 0.
    content_->resize(std::max(shown.right() + 1, 0), std::max(shown.bottom() + 1, 0));
}

}  // namespace kestrando

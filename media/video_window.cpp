/*
 * Runs a video window by sending command strings to the MCI device that its alias names. The
 * constructor registers the window under a number, sizes it and puts it into the shared list; the
 * destructor takes all this back and closes the device. Resizing sends the device its destination,
 * and painting lends it the QPainter for one update. The style bits decide the frame, which
 * ChildMargins, VideoFrameGrowth and TopLevelFlags each work out for their own use.
 */
#include "media/video_window.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

#include "media/mci_handles.h"
#include "media/mci_interpreter.h"
#include "platform/system_metrics.h"
#include "windows/beep.h"

namespace kestrando {

namespace {

// Indexes for SystemMetric.
enum : int {
    CxVScroll = 2,
    CyHScroll = 3,
    CyCaption = 4,
    CxBorder = 5,
    CyBorder = 6,
    CxDlgFrame = 7,
    CyDlgFrame = 8,
    CxFrame = 32,
    CyFrame = 33,
};

// Asks for all the bits, which matters for VideoCaption: it is VideoBorder and VideoDialogFrame
// together, so a plain bit test would take a mere border for a caption.
bool Has(uint32_t style, uint32_t bits) { return (style & bits) == bits; }

// Inset of the client area inside the outer rectangle of a child window.
QMargins ChildMargins(uint32_t style)
{
    // A caption style contains the border and dialog frame bits, so without a thick frame it takes
    // the VideoBorder branch. VideoFrameGrowth tests in the same order; keep the two alike.
    int side = 0;
    if (style & VideoThickFrame)
        side = SystemMetric(CxFrame);
    else if (style & VideoBorder)
        side = SystemMetric(CxBorder);
    else if (style & VideoDialogFrame)
        side = SystemMetric(CxDlgFrame);
    const int caption = Has(style, VideoCaption) ? SystemMetric(CyCaption) - SystemMetric(CyBorder) : 0;
    return {side, side + caption, side, side};
}

Qt::WindowFlags TopLevelFlags(uint32_t style)
{
    // CustomizeWindowHint turns off the default title bar hints, so only the buttons added below
    // are asked for.
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint;
    if (Has(style, VideoCaption))
        flags |= Qt::WindowTitleHint;
    else
        flags |= Qt::FramelessWindowHint;
    if (style & VideoSystemMenu)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (style & VideoMinimizeBox)
        flags |= Qt::WindowMinimizeButtonHint;
    if (style & VideoMaximizeBox)
        flags |= Qt::WindowMaximizeButtonHint;
    return flags;
}

}  // namespace

std::vector<TVideoWindow*>& VideoWindowList()
{
    static std::vector<TVideoWindow*> windows;
    return windows;
}

QSize VideoFrameGrowth(uint32_t style)
{
    QSize growth;
    if (style & VideoThickFrame)
        growth = {2 * SystemMetric(CxFrame), 2 * SystemMetric(CyFrame)};
    else if (style & VideoBorder)
        growth = {2 * SystemMetric(CxBorder), 2 * SystemMetric(CyBorder)};
    else if (style & VideoDialogFrame)
        growth = {2 * SystemMetric(CxDlgFrame), 2 * SystemMetric(CyDlgFrame)};
    if (Has(style, VideoCaption))
        growth.rheight() += SystemMetric(CyCaption) - SystemMetric(CyBorder);
    // A horizontal bar costs height, a vertical one width.
    if (style & VideoHorizontalScroll)
        growth.rheight() += SystemMetric(CyHScroll);
    if (style & VideoVerticalScroll)
        growth.rwidth() += SystemMetric(CxVScroll);
    return growth;
}

TVideoWindow::TVideoWindow(QWidget* parent, const QString& title, std::string alias, uint32_t style, const QRect& outer)
    : TLogoWindow(parent, (style & VideoChild) ? Qt::Widget : TopLevelFlags(style)), alias_(std::move(alias)),
      style_(style), number_(RegisterMciWindow(this))
{
    setObjectName(ClassName);
    setWindowTitle(title);
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (style & VideoChild) {
        // A child draws its frame inside its own widget, so it takes the whole outer rectangle.
        setGeometry(outer);
    } else {
        const QSize frame = VideoFrameGrowth(style);
        // Qt sizes a top-level widget without its frame, so the frame is taken off first; at least
        // one pixel is left. move, in contrast, places the frame's corner.
        const QSize client(std::max(1, outer.width() - frame.width()), std::max(1, outer.height() - frame.height()));
        move(outer.topLeft());
        // Only a thick frame lets the user resize the window.
        if (style & VideoThickFrame)
            resize(client);
        else
            setFixedSize(client);
    }
    VideoWindowList().insert(VideoWindowList().begin(), this);
}

TVideoWindow::~TVideoWindow()
{
    auto& list = VideoWindowList();
    // The window leaves the list and gives up its number before the close command is sent, so that
    // neither still leads to a window being destroyed.
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    UnregisterMciWindow(number_);
    MciSendString("close " + alias_, false);
}

QRect TVideoWindow::ClientRect() const
{
    return (style_ & VideoChild) ? rect().marginsRemoved(ChildMargins(style_)) : rect();
}

void TVideoWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (style_ & VideoChild) {
        const QMargins margins = ChildMargins(style_);
        if (margins.left() > 0) {
            painter.setPen(Qt::black);
            // The pen draws one pixel beyond the rectangle's width and height, so it is shrunk to
            // keep the right and bottom lines visible.
            painter.drawRect(rect().adjusted(0, 0, -1, -1));
        }
        if (Has(style_, VideoCaption)) {
            // The top margin is the side margin plus the caption, so the difference is the
            // caption's height.
            const QRect caption(margins.left(), margins.left(), width() - 2 * margins.left(),
                                margins.top() - margins.left());
            // A child's caption always looks active.
            painter.fillRect(caption, palette().color(QPalette::Active, QPalette::Highlight));
            painter.setPen(palette().color(QPalette::Active, QPalette::HighlightedText));
            painter.drawText(caption.adjusted(3, 0, -3, 0), Qt::AlignVCenter | Qt::AlignLeft, windowTitle());
        }
        // Only now, after border and caption, does the origin move to the client area: the device
        // draws from 0 0 and the clip keeps it off the frame.
        painter.translate(ClientRect().topLeft());
        painter.setClipRect(QRect(QPoint(0, 0), ClientRect().size()));
    }
    // The number stands for a painter on this stack frame, so it must be withdrawn before the
    // method returns.
    const int hdc = RegisterMciPainter(&painter);
    const TMciResult result = MciSendString("update " + alias_ + " paint hdc " + std::to_string(hdc), false);
    UnregisterMciPainter(hdc);
    if (result.Error != TMciError::None)
        MessageBeep();
}

void TVideoWindow::resizeEvent(QResizeEvent* event)
{
    TLogoWindow::resizeEvent(event);
    // The destination starts at 0 0 even in a framed child, as paintEvent shifts the origin.
    const QRect client = ClientRect();
    const TMciResult result = MciSendString("put " + alias_ + " destination at 0 0 " + std::to_string(client.width()) +
                                                " " + std::to_string(client.height()),
                                            false);
    if (result.Error != TMciError::None)
        MessageBeep();
}

void TVideoWindow::mousePressEvent(QMouseEvent* event)
{
    const bool onCaption = (style_ & VideoChild) && Has(style_, VideoCaption) &&
                           event->position().y() < ClientRect().top() && event->button() == Qt::LeftButton;
    if (!onCaption)
        return TLogoWindow::mousePressEvent(event);
    raise();
    dragging_ = true;
    // The distance from window to pointer, kept constant while dragging. With the pointer at 500
    // 300 and the window at 100 80 it is 400 220; moving the pointer to 520 310 puts the window at
    // 120 90.
    dragFrom_ = event->globalPosition().toPoint() - pos();
}

void TVideoWindow::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragging_)
        return TLogoWindow::mouseMoveEvent(event);
    move(event->globalPosition().toPoint() - dragFrom_);
}

void TVideoWindow::mouseReleaseEvent(QMouseEvent* event)
{
    dragging_ = false;
    TLogoWindow::mouseReleaseEvent(event);
}

}  // namespace kestrando

#pragma once
// The areas of a window to paint again, gathered until the next turn of the message pump and
// asked of Qt then as one box: Qt's region union of thousands of small rectangles costs dearly.

#include <QMetaObject>
#include <QRect>
#include <QWidget>

namespace kestrando {

class TGatheredRepaint {
public:
    explicit TGatheredRepaint(QWidget& window) : window_(window) { }
    TGatheredRepaint(const TGatheredRepaint&) = delete;
    TGatheredRepaint& operator=(const TGatheredRepaint&) = delete;

    // The area, cut to the window, is painted after the next turn of the pump.
    void Ask(const QRect& area)
    {
        const QRect asked = area & window_.rect();
        if (asked.isEmpty())
            return;
        if (pending_.isEmpty())
            QMetaObject::invokeMethod(
                &window_, [this] { Flush(); }, Qt::QueuedConnection);
        pending_ |= asked;
    }
    // What is gathered is asked of Qt now.
    void Flush()
    {
        if (pending_.isEmpty())
            return;
        window_.update(pending_);
        pending_ = {};
    }

private:
    QWidget& window_;
    QRect pending_;
};

}  // namespace kestrando

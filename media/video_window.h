#pragma once
// The window that shows an MCI video device: it tells the device where to draw when it is
// sized and asks it for the newest frame when it paints. Child windows draw their own border
// and caption; top-level ones get them from the window manager.

#include <QString>

#include <cstdint>
#include <string>
#include <vector>

#include "windows/logo_windows.h"

namespace kestrando {

// Window style bits of the video windows.
enum : uint32_t {
    VideoChild = 0x40000000,
    VideoVisible = 0x10000000,
    VideoClipSiblings = 0x04000000,
    VideoCaption = 0x00C00000,
    VideoBorder = 0x00800000,
    VideoDialogFrame = 0x00400000,
    VideoVerticalScroll = 0x00200000,
    VideoHorizontalScroll = 0x00100000,
    VideoSystemMenu = 0x00080000,
    VideoThickFrame = 0x00040000,
    VideoMinimizeBox = 0x00020000,
    VideoMaximizeBox = 0x00010000,
};

class TVideoWindow final : public TLogoWindow {
    Q_OBJECT
public:
    // outer: the placement, border and caption included.
    TVideoWindow(QWidget* parent, const QString& title, std::string alias, uint32_t style, const QRect& outer);
    ~TVideoWindow() override;

    static constexpr const char* ClassName = "LogoMCIWindow";
    const std::string& Alias() const { return alias_; }
    uint32_t Style() const { return style_; }
    // The number that "window ALIAS handle N" names this window by.
    int Number() const { return number_; }
    // The client area, where the video goes.
    QRect ClientRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::string alias_;
    uint32_t style_;
    int number_;
    QPoint dragFrom_;
    bool dragging_ = false;
};

// The open video windows, the newest first.
std::vector<TVideoWindow*>& VideoWindowList();

// The frame width and height that the style adds to a client area (border or frame and the
// caption, scroll bars).
QSize VideoFrameGrowth(uint32_t style);

}  // namespace kestrando

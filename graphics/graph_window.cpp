/*
 * Keeps a picture in memory and shows a scrolled part of it in a bordered widget. FWindowImage is
 * a copy of the visible part, with turtles and ruler painted over it, and paintEvent puts that
 * image on the screen. SetupWindow must run after Init before anything can be drawn; it sets
 * FReady, which the drawing and scrolling methods test. Resized works out the visible size and
 * scroll limits and ScrollTo moves within them, both ending in Paint, which composes the image
 * again. Done undoes the setup.
 */
#include "graphics/graph_window.h"

#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>
#include <vector>

#include "graphics/sprite_compositor.h"
#include "interpreter/base/fatal_error_messages.h"
#include "platform/gc_wrappers.h"
#include "platform/graphics_objects.h"
#include "platform/palette_stack.h"
#include "platform/raster_target.h"
#include "windows/fonts.h"

namespace kestrando {

namespace {

constexpr int BorderWidth = 1;

int ScrollBarExtent(const QWidget* widget)
{
    return widget->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, widget);
}

// What a bar takes from the client area: it overlaps the border.
int ScrollBarThickness(const QWidget* widget) { return ScrollBarExtent(widget) - BorderWidth; }

// The stock fixed system font, never deleted.
THandle StockFixedFont()
{
    static const THandle font = GraphicsObjects().CreateFont(TFont::SystemFixed());
    return font;
}

}  // namespace

// Null when no surface is installed or it is of another class, so callers must test the result.
TGraphWindow* CurrentGraphWindow() { return dynamic_cast<TGraphWindow*>(TurtleSurface()); }

TGraphWindow::TGraphWindow(QWidget* parent, const QString& title) : TLogoWindow(parent)
{
    setWindowTitle(title);
    // Qt no longer erases the background, so paintEvent has to cover the frame, the image and the
    // corner between the bars itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The picture starts at the size of the primary screen, whatever the size of the widget.
    const QSize screen = QGuiApplication::primaryScreen()->size();
    FDefaultWidth = screen.width();
    FDefaultHeight = screen.height();
    FPictureWidth = FDefaultWidth;
    FPictureHeight = FDefaultHeight;
    FPenColour = LogoColour(0);

    FHBar = new QScrollBar(Qt::Horizontal, this);
    FVBar = new QScrollBar(Qt::Vertical, this);
    for (QScrollBar* bar : {FHBar, FVBar}) {
        bar->setSingleStep(1);
        bar->setRange(0, 0);
        bar->hide();
    }
    connect(FHBar, &QScrollBar::valueChanged, this, [this](int x) { ScrollTo(x, FOriginY); });
    connect(FVBar, &QScrollBar::valueChanged, this, [this](int y) { ScrollTo(FOriginX, y); });
}

// Returns null, with the half-made window deleted, if the pen or font is not available. The window
// returned is not ready yet: the picture and its context come with SetupWindow.
TGraphWindow* TGraphWindow::Init(QWidget* parent, const QString& title)
{
    auto* window = new TGraphWindow(parent, title);
    window->FPen = GcCreatePen(window->FPenStyle, window->FPenWidth, window->FPenColour);
    window->FFont = FixedFont ? FixedFont : StockFixedFont();
    if (window->FPen == 0 || window->FFont == 0) {
        delete window;
        return nullptr;
    }
    return window;
}

// Done comes first because the contexts still have the pen selected until it lets them go.
TGraphWindow::~TGraphWindow()
{
    Done();
    DeleteObject(FPen);
}

// Both contexts are set up here from the same fields, so that a drawing call looks alike in the
// window and in the picture.
void TGraphWindow::SetupContext(TDrawContext& dc)
{
    SelectObject(dc, FPen);
    dc.SetMix(FMix);
    dc.SetBackgroundMode(TBackgroundMode::Transparent);
    dc.SetBackgroundColour(FBackground);
    dc.SetTextColour(FPenColour);
    SelectObject(dc, FFont);
    dc.SetTextAlign({true, false});
}

void TGraphWindow::AcquireWindowDC()
{
    // The target is the member itself, so Resized can assign a new image to it without setting the
    // target again.
    FWindowDc.SetTarget(&FWindowImage);
    FWindowDc.SetOrigin(ScrollOrigin());
    FWindowDc.SetClip(PictureBounds());
    SetupContext(FWindowDc);
}

void TGraphWindow::ReleaseWindowDC() { FWindowDc.SetTarget(nullptr); }

// Valid only between SetupWindow and Done, while FPictureDc names a live context.
TDrawContext& TGraphWindow::PictureContext() { return *GraphicsObjects().Context(FPictureDc); }

QImage& TGraphWindow::Picture() { return *PictureContext().Target(); }

void TGraphWindow::SetupWindow()
{
    AcquireWindowDC();
    if (ProgramPaletteHandle == 0) {
        std::vector<TPaletteEntry> entries(std::begin(LogoColourTable.Entries), std::end(LogoColourTable.Entries));
        ProgramPaletteHandle = GcCreatePalette(entries);
    }
    FPictureDc = GcCreateCompatibleDC(nullptr);
    FPictureBitmap = GcCreateCompatibleBitmap(nullptr, FPictureWidth, FPictureHeight);
    FStandInBitmap = GcCreateCompatibleBitmap(nullptr, 1, 1);
    if (FPictureDc == 0 || FPictureBitmap == 0 || FStandInBitmap == 0)
        FatalStartupError();
    SelectObject(PictureContext(), FPictureBitmap);
    SetupContext(PictureContext());
    // FReady must be set before Resized and clean, since both draw through Paint, which does
    // nothing until then.
    FReady = true;
    InstallTurtleSurface(this);
    Resized();
    clean();
}

// Clears FReady first, so drawing calls during teardown return at once and a second Done does
// nothing.
void TGraphWindow::Done()
{
    if (!FReady)
        return;
    FReady = false;
    // The surface is removed only if it is this window, so one installed later is left in place.
    if (TurtleSurface() == this)
        InstallTurtleSurface(nullptr);
    ReleaseWindowDC();
    // The context goes before the bitmaps, as it has the picture bitmap selected.
    DeleteObject(FPictureDc);
    for (THandle* bitmap : {&FPictureBitmap, &FKeptBitmap, &FDetachedBitmap, &FStandInBitmap}) {
        DeleteObject(*bitmap);
        *bitmap = 0;
    }
    FPictureDc = 0;
    if (FOwnFont) {
        DeleteObject(FFont);
        FFont = 0;
        FOwnFont = false;
    }
    DeleteObject(ProgramPaletteHandle);
    ProgramPaletteHandle = 0;
}

// Composes part of the window image in a fixed order: picture, then turtles, then ruler, each over
// the one before. The rectangle is in client coordinates.
void TGraphWindow::Paint(const TRect& rect)
{
    if (!FReady)
        return;
    const TRect area = rect.Intersected({0, 0, FWindowImage.width(), FWindowImage.height()});
    if (area.IsEmpty())
        return;
    BlitImage(FWindowImage, area, -FOriginX, -FOriginY, FPictureWidth, FPictureHeight, Picture(), 0, 0, TBlitOp::Copy,
              {});
    // Turtles are redrawn in picture coordinates with inclusive edges, hence the 1 taken off: with
    // FOriginX 50, a client span of 0 to 200 is passed as 50 to 249.
    const TRect picture = area.Shifted(FOriginX, FOriginY).Intersected(PictureBounds());
    if (!picture.IsEmpty())
        RedrawTurtlesInRect({picture.Left, picture.Top, picture.Right - 1, picture.Bottom - 1});
    FRuler.Draw(FWindowImage, ScrollOrigin());
    InvalidateWindow(area);
}

// Takes client coordinates and adds the border to get widget coordinates. This asks for a repaint;
// paintEvent does the copying.
void TGraphWindow::InvalidateWindow(const TRect& rect)
{
    FRepaint.Ask(QRect(rect.Left + BorderWidth, rect.Top + BorderWidth, rect.Width(), rect.Height()));
}

void TGraphWindow::ShowPictureRect(const TRect& rect) { InvalidateWindow(rect.Shifted(-FOriginX, -FOriginY)); }

// Erases the picture, not just the view. The turtles reappear because Paint draws them over the
// empty picture.
void TGraphWindow::clean()
{
    if (!FReady)
        return;
    PictureContext().FillRect(PictureBounds(), TBrush{TBrushKind::Solid, FBackground, THatchStyle::Horizontal});
    SetScrollBars();
    Paint({0, 0, FClientWidth, FClientHeight});
}

void TGraphWindow::SetScrollBars()
{
    // Signals are blocked because setting a range or value would otherwise call ScrollTo in the
    // middle of a layout.
    const QSignalBlocker blockH(FHBar), blockV(FVBar);
    const bool bars = FScrollBarsFlag;
    FHBar->setRange(0, bars ? FLargestX : 0);
    FVBar->setRange(0, bars ? FLargestY : 0);
    FHBar->setValue(FOriginX);
    FVBar->setValue(FOriginY);
    FHBar->setPageStep(std::max(1, FClientWidth / 2));
    FVBar->setPageStep(std::max(1, FClientHeight));
    FHBar->setVisible(bars && FLargestX > 0);
    FVBar->setVisible(bars && FLargestY > 0);
}

void TGraphWindow::ScrollTo(int x, int y)
{
    if (!FReady)
        return;
    x = std::clamp(x, 0, FLargestX);
    y = std::clamp(y, 0, FLargestY);
    {
        // Without the blockers setValue would call ScrollTo again. The bars are set even if the
        // origin stays, so that they show the clamped values.
        const QSignalBlocker blockH(FHBar), blockV(FVBar);
        FHBar->setValue(x);
        FVBar->setValue(y);
    }
    if (x == FOriginX && y == FOriginY)
        return;
    FOriginX = x;
    FOriginY = y;
    // The context origin must follow the scroll, so that drawing in picture coordinates lands in
    // the right place.
    FWindowDc.SetOrigin(ScrollOrigin());
    Paint({0, 0, FClientWidth, FClientHeight});
}

// Works out which bars are needed, the client size left over and how far the picture can scroll,
// then rebuilds the window image to match.
void TGraphWindow::Resized()
{
    const int outerWidth = width(), outerHeight = height();
    const int innerWidth = std::max(0, outerWidth - 2 * BorderWidth);
    const int innerHeight = std::max(0, outerHeight - 2 * BorderWidth);
    bool vertical = false, horizontal = false;
    const bool fits = outerWidth >= FPictureWidth + 2 && outerHeight >= FPictureHeight + 2;
    if (FScrollBarsFlag && !fits) {
        const int barWidth = ScrollBarThickness(this), barHeight = ScrollBarThickness(this);
        vertical = innerHeight < FPictureHeight;
        horizontal = innerWidth - (vertical ? barWidth : 0) < FPictureWidth;
        // A bar takes room from the other direction and can make the second bar necessary. With an
        // 800 by 600 picture, an inner area of 788 by 603 and bars taking 16, the width needs a
        // bar, which leaves 587 of height, so the vertical bar is needed too. The client is then
        // 772 by 587 and the limits are 28 and 13.
        if (horizontal && !vertical)
            vertical = innerHeight - barHeight < FPictureHeight;
        FClientWidth = std::max(0, innerWidth - (vertical ? barWidth : 0));
        FClientHeight = std::max(0, innerHeight - (horizontal ? barHeight : 0));
        FVBar->setGeometry(BorderWidth + FClientWidth, BorderWidth, barWidth, FClientHeight);
        FHBar->setGeometry(BorderWidth, BorderWidth + FClientHeight, FClientWidth, barHeight);
    } else {
        FClientWidth = innerWidth;
        FClientHeight = innerHeight;
    }
    FLargestX = fits ? 0 : std::max(0, FPictureWidth - FClientWidth);
    FLargestY = fits ? 0 : std::max(0, FPictureHeight - FClientHeight);
    // A larger window lowers the limits, so an old origin may now lie beyond them.
    FOriginX = std::clamp(FOriginX, 0, FLargestX);
    FOriginY = std::clamp(FOriginY, 0, FLargestY);
    SetScrollBars();

    if (FWindowImage.width() != FClientWidth || FWindowImage.height() != FClientHeight) {
        FWindowImage = NewColourBitmap(FClientWidth, FClientHeight);
        FWindowImage.fill(0xFFFFFFFFu);
    }
    FWindowDc.SetOrigin(ScrollOrigin());
    FWindowDc.SetClip(PictureBounds());
    Paint({0, 0, FClientWidth, FClientHeight});
    update();
}

void TGraphWindow::resizeEvent(QResizeEvent* event)
{
    TLogoWindow::resizeEvent(event);
    // Resizes before SetupWindow are ignored; SetupWindow calls Resized itself.
    if (FReady)
        Resized();
}

// Sizes the widget to hold the picture plus any bars, but no more than the available space plus
// the border.
void TGraphWindow::FitGraphWindow(int availableWidth, int availableHeight, bool centre, bool scrollBars, int top)
{
    FScrollBarsFlag = scrollBars;
    FCentreFlag = centre;
    const int a = availableWidth, b = availableHeight;
    const int barWidth = ScrollBarExtent(this), barHeight = ScrollBarExtent(this);
    bool vertical = false, horizontal = false;
    if (scrollBars) {
        vertical = b < FPictureHeight;
        if (vertical) {
            horizontal = a - barWidth < FPictureWidth;
        } else {
            horizontal = a < FPictureWidth;
            if (horizontal)
                vertical = b - barHeight < FPictureHeight;
        }
    }
    // A bar overlaps the border by one pixel: picture width 800, a 17-pixel bar and 1000 available
    // give 2 + 816 = 818.
    const int w = std::max(2 * BorderWidth + std::min(FPictureWidth + (vertical ? barWidth - BorderWidth : 0), a),
                           2 * BorderWidth);
    const int h = std::max(2 * BorderWidth + std::min(FPictureHeight + (horizontal ? barHeight - BorderWidth : 0), b),
                           2 * BorderWidth);
    // Uncentred, the window sits at -1, which puts its left border just outside the parent;
    // centred, 1000 available and width 802 give 99.
    const int x = centre ? (a - w) / 2 : -1;
    const int y = (centre ? (b - h) / 2 : -1) + top;
    const bool sameSize = width() == w && height() == h;
    setGeometry(x, y, w, h);
    // setGeometry sends no resize event when the size is unchanged, yet the bar flag may have
    // changed, so the layout is redone here.
    if (sameSize && FReady)
        Resized();
}

// Stores the flags and passes them on if a callback is set; the layout itself does not change
// until Resized or FitGraphWindow runs.
void TGraphWindow::SetPageFlags(bool centre, bool scrollBars)
{
    FCentreFlag = centre;
    FScrollBarsFlag = scrollBars;
    if (FPageFlagsRequest)
        FPageFlagsRequest(centre, scrollBars);
}

// A layout callback, when set, takes over the whole job; otherwise the window just lays itself out
// at its present size.
void TGraphWindow::ApplyLayout()
{
    if (FLayoutRequest)
        FLayoutRequest();
    else if (FReady)
        Resized();
}

void TGraphWindow::CentreScroll()
{
    if (!FCentreFlag)
        return;
    // Resized must come first so that FLargestX is current. A limit of 300 then scrolls to 150,
    // with the top of the picture in view.
    Resized();
    ScrollTo(FLargestX / 2, 0);
}

void TGraphWindow::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QRect outer = rect();
    painter.setPen(Qt::black);
    painter.drawRect(outer.adjusted(0, 0, -1, -1));
    // The clip is set after the frame is drawn and keeps the image off the border and the bars.
    painter.setClipRegion(event->region() & QRegion(BorderWidth, BorderWidth, FClientWidth, FClientHeight));
    painter.drawImage(BorderWidth, BorderWidth, FWindowImage);
    // With both bars showing, the square between their ends belongs to neither, so it is filled
    // here.
    if (FHBar->isVisible() && FVBar->isVisible()) {
        painter.setClipping(false);
        painter.fillRect(BorderWidth + FClientWidth, BorderWidth + FClientHeight, FVBar->width(), FHBar->height(),
                         palette().window());
    }
}

TGraphWindow* CreateGraphWindow(QWidget* parent)
{
    TGraphWindow* window = TGraphWindow::Init(parent, QString::fromUtf8("Výstupné okno"));
    // Menu commands are registered only for a window that was made; the caller gets null
    // otherwise.
    if (window) {
        window->SetupWindow();
        RegisterGraphMenuCommands();
    }
    return window;
}

}  // namespace kestrando

#pragma once

// The graphics window: a page-sized picture that the window shows scrolled,
// and the drawing surface whose every operation draws on the picture and, as
// it says, on the window at once.
//
// The window keeps a window image, what the screen shows of its client area
// (window pixel = picture pixel - scroll origin): the picture with the turtle
// sprites laid over it. Painting the screen only copies the window image; a
// part of the window that must be shown again is rebuilt from the picture
// with the sprites that meet it (Paint). The picture never holds a sprite.

#include <QCursor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "graphics/mouse_cursors.h"
#include "graphics/ruler.h"
#include "graphics/turtle_surface.h"
#include "interpreter/base/heap_value.h"
#include "platform/draw_context.h"
#include "platform/draw_types.h"
#include "windows/gathered_repaint.h"
#include "windows/logo_windows.h"

class QScrollBar;
class QTimer;

namespace kestrando {

// A colour bitmap and its mask (0 when none), graphics-object handles.
struct TCapturedBitmaps {
    THandle Colour = 0;
    THandle Mask = 0;
};

// The pixels of Logo colour Number drawn in Colour instead.
struct TTint {
    uint8_t Number = 0;
    TColourValue Colour = 0;
};

// What BeginText is given.
struct TTextRequest {
    std::string Face;       // code-page text; empty: the system font
    int Size = 0;           // points
    long double Angle = 0;  // degrees, counter-clockwise
    int Weight = 400;
    uint8_t CharSet = 1;
    bool Italic = false;
    bool Opaque = false;
    bool Baseline = false;
};

struct TTextMeasure {
    int Width = 0;
    int Height = 0;
    int Ascent = 0;
    int ExternalLeading = 0;
};

// What mousestate reads now: keys 1 Ctrl + 2 Shift, the cursor in picture
// pixels (not clamped), buttons 1 left + 2 right + 4 middle.
struct TKeyAndButtonState {
    int Keys = 0;
    int X = 0;
    int Y = 0;
    int Buttons = 0;
};

// The keyboard and cursor as the system has them now; tests put in their own.
struct TInputStateReader {
    std::function<Qt::KeyboardModifiers()> Modifiers;
    std::function<QPoint()> CursorPos;  // global
};

class TGraphWindow : public TLogoWindow, public TTurtleSurface {
    Q_OBJECT
public:
    // Init: nullptr when the pen or the font cannot be had.
    static TGraphWindow* Init(QWidget* parent, const QString& title);
    ~TGraphWindow() override;

    // The picture context, the fonts and pens in both contexts, the window
    // cleared. A missing context or bitmap is the fatal start-up error.
    void SetupWindow();
    // Releases everything; drawing and scrolling do nothing afterwards.
    void Done();
    bool Ready() const { return FReady; }

    // The window image rebuilt in rect (window pixels): the picture from the
    // scroll origin, then the sprites that meet it.
    void Paint(const TRect& rect);
    // Primitive clean and every picture reset.
    void clean();
    void SetScrollBars();
    void ScrollTo(int x, int y);
    // Sizes and places the window within the available area (below top, the
    // speed bar's height); the flags are kept for SetScrollBars and
    // CentreScroll.
    void FitGraphWindow(int availableWidth, int availableHeight, bool centre, bool scrollBars, int top = 0);
    // With the centre flag of the last fit: scroll to (largest x div 2, 0).
    void CentreScroll();
    void AcquireWindowDC();
    void ReleaseWindowDC();

    int PictureWidth() const { return FPictureWidth; }
    int PictureHeight() const { return FPictureHeight; }
    int DefaultWidth() const { return FDefaultWidth; }
    int DefaultHeight() const { return FDefaultHeight; }
    // The page-layout flags of the last fit, which the main window keeps.
    bool CentreFlag() const { return FCentreFlag; }
    bool ScrollBarsFlag() const { return FScrollBarsFlag; }
    // Stores the flags here and, through the request, in the main window.
    void SetPageFlags(bool centre, bool scrollBars);
    void SetPageFlagsRequest(std::function<void(bool centre, bool scrollBars)> request)
    {
        FPageFlagsRequest = std::move(request);
    }
    // The frame lays itself out again (the window's own size kept without one).
    void ApplyLayout();
    int ClientWidth() const { return FClientWidth; }
    int ClientHeight() const { return FClientHeight; }
    TPoint LargestScroll() const { return {FLargestX, FLargestY}; }
    QScrollBar* HorizontalBar() const { return FHBar; }
    QScrollBar* VerticalBar() const { return FVBar; }
    TDrawContext& WindowContext() { return FWindowDc; }
    TDrawContext& PictureContext();

    // Drawing state.
    void SetPenColour(TColourValue rgb);
    void SetPenStyle(uint8_t pattern);
    void SetPenWidth(int width);
    void SetTextColour(TColourValue colour);
    void SetMixReverse();
    void SetMixCopy();
    // With clear, also set on both contexts and the picture cleared.
    void SetBackground(TColourValue colour, bool clear);
    TColourValue PenColour() const { return FPenColour; }
    int PenWidth() const { return FPenWidth; }
    TPenStyle PenStyle() const { return FPenStyle; }
    TMix MixMode() const { return FMix; }
    TColourValue Background() const { return FBackground; }

    // Lines with the current pen, the end point excluded; with endPixel the
    // end pixel set too (with a wider pen a dot of its width).
    void DrawLine(int x1, int y1, int x2, int y2, bool endPixel);
    void DrawClippedLine(int x1, int y1, int x2, int y2, bool endPixel, const TRect& region);
    // 0x01000000 + n when the pixel is Logo colour n exactly, else its RGB.
    TColourValue GetPicturePixel(int x, int y);
    // On the picture only; the caller refreshes the window. False when the
    // start lies outside the region or starts no fill.
    bool FloodFill(int x, int y, TColourValue fill, TColourValue border, uint8_t pattern, bool borderMode,
                   const std::optional<TRect>& region);
    // The outline with the pen, or the even-odd interior with a brush of the
    // fill colour and pattern bordered by the pen; on the picture and, unless
    // the option "polygon" is on, on the window.
    void DrawPolygon(std::span<const TPoint> points, TColourValue fill, uint8_t pattern, bool outline,
                     const std::optional<TRect>& region);
    void RefreshWindowFromPicture();

    void BeginText(int x, int y, const TTextRequest& request, const std::optional<TRect>& region);
    void DrawLabelText(std::string_view text);
    TTextMeasure MeasureText(const TTextRequest& request, std::string_view text);

    // A copy of the picture rectangle (inclusive bounds); mode 0 or 2 with a
    // mask of the background-coloured pixels (mode 2 keeps holes opaque).
    // Pixels beyond the picture are black. Nothing when the rectangle starts
    // beyond the picture or a bitmap cannot be had.
    TCapturedBitmaps CapturePicture(int left, int top, int right, int bottom, uint8_t maskMode);
    // Draws a bitmap with its mask (AND the mask, then exclusive-or) or
    // without one (copy). A tinted copy is taken from tintCache when it
    // holds one and kept there when it is made.
    void StampPicture(int x, int y, const TCapturedBitmaps& bitmaps, bool toWindow, bool toPicture,
                      const std::optional<TTint>& tint, const std::optional<TRect>& region, THandle* tintCache);
    THandle TintBitmap(THandle colour, THandle mask, uint8_t number, TColourValue newColour);
    // A part of a one-bit bitmap on both, its 0 bits in colour.
    void DrawMonoBitmap(int x, int y, int sourceX, int sourceY, int width, int height, TColourValue colour,
                        THandle bitmap);

    bool ResizePicture(int width, int height, bool keep);
    void RestorePicture();
    // With replace: 0 gives a new cleared picture, a one-bit bitmap a colour
    // copy, any other bitmap becomes the picture. Without: the detached
    // picture back.
    void SetPicture(THandle bitmap, bool replace);
    THandle DetachPicture();
    // Called when the picture changed its size, so that the frame lays
    // itself out again.
    void SetLayoutRequest(std::function<void()> request) { FLayoutRequest = std::move(request); }

    // Mouse input.
    TPoint ClientToPicture(const QPoint& client) const;
    TPoint ScreenToPicture(const QPoint& screen) const;
    QPoint PictureToScreen(const TPoint& picture) const;
    TKeyAndButtonState KeyAndButtonState() const;
    void SetInputStateReader(TInputStateReader reader) { FInputState = std::move(reader); }
    // The next left click picks a turtle to drag (the pop-up's command 352).
    void BeginTurtleMoveMode();
    // Cursor 0-15 (others 0) and cursors from pictures, shown at once; false with error 261
    // when the cursor cannot be made, the old one kept.
    bool SetMouseCursorShape(int number);
    bool CursorFromPictures(const std::optional<TCursorPicture>& released,
                            const std::optional<TCursorPicture>& pressed);
    int MouseCursorNumber() const { return FCursors.Number(); }
    bool InMoveMode() const { return FMoveMode; }
    bool Dragging() const { return FDragging; }
    void ClearPressRecorded() { FPressRecorded = false; }
    // The slider repeat: a track held steps again after 700 ms, then every
    // 100 ms (the timer's slot).
    void RepeatSliderStep();
    const QTimer* SliderRepeatTimer() const { return FSliderTimer; }
    int SliderPart() const { return FSliderPart; }

    // The pop-up menus' commands go to the main window (unless a command
    // hook takes them), which tells whether its layout is graphics only.
    struct TMenuHooks {
        std::function<void(uint16_t command)> Command;
        std::function<bool()> GraphicsOnly;
    };
    void SetMenuHooks(TMenuHooks hooks) { FMenuHooks = std::move(hooks); }

    // The ruler over the window: along the first told turtle (behind it
    // when side < 1; false when none is told), or at given points.
    bool ShowRulerAtTurtle(int side);
    void ShowRuler(TRulerPoint farEnd, TRulerPoint nearEnd, TRulerPoint width, int angle);
    void HideRuler();
    void DrawRuler();
    // The reading under a screen point; nothing when it is not on the
    // ruler or not visible in the window.
    std::optional<int> RulerReading(const QPoint& screen) const;
    const TRuler& Ruler() const { return FRuler; }

    // What the turtles use.
    QImage& Picture() override;
    QImage& WindowImage() override { return FWindowImage; }
    TPoint ScrollOrigin() const override { return {FOriginX, FOriginY}; }
    void InvalidateWindow(const TRect& rect) override;
    void DrawPenLine(const TPenLine& line) override;
    void Clean() override { clean(); }

protected:
    TGraphWindow(QWidget* parent, const QString& title);

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void LeftButtonDown(const TPoint& point);
    void RightButtonDown(QMouseEvent* event, const TPoint& point);
    void StartDrag(TValue turtle, const TPoint& point);
    // Moves the dragged turtle to the mouse point; with moving clear (the
    // drop) a pen that is down draws one line from where the drag started.
    void MoveTurtleByMouse(bool moving, const TPoint& point);
    void EndDrag(const TPoint& point);
    void ShowPopupMenu(QMouseEvent* event, TValue turtle);
    // True when a slider part took the press.
    bool SliderPress(const TPoint& point);
    void EndSliderDrag();
    // The cursor of the mouse's state: move mode, a drag, panning, the left
    // button held, or none of them.
    void UpdateCursor();
    bool MakePen();
    void SelectIntoBoth(THandle object);
    void SetupContext(TDrawContext& dc);
    void SelectTextFont(const TTextRequest& request);
    // The window context's clip: the picture, cut to region when given.
    void ClipWindow(const std::optional<TRect>& region);
    // The screen shows this part of the window image again (picture pixels).
    void ShowPictureRect(const TRect& rect);
    // The client size, scroll maxima and bars from the window's size.
    void Resized();
    void NewPictureBitmap(THandle bitmap);
    // The picture context's bitmap replaced; the one it held is returned.
    THandle SwapPictureBitmap(THandle bitmap);
    TRect PictureBounds() const { return {0, 0, FPictureWidth, FPictureHeight}; }

    // page
    int FPictureWidth = 0;
    int FPictureHeight = 0;
    int FDefaultWidth = 0;
    int FDefaultHeight = 0;
    bool FReady = false;
    int FOriginX = 0;
    int FOriginY = 0;

    // drawing state
    TColourValue FPenColour = 0;
    int FPenWidth = 1;
    TMix FMix = TMix::Copy;
    THandle FFont = 0;
    bool FOwnFont = false;
    TColourValue FBackground = Rgb(255, 255, 255);
    TPenStyle FPenStyle = TPenStyle::InsideFrame;
    THandle FPen = 0;

    // contexts and bitmaps
    THandle FPictureDc = 0;
    THandle FPictureBitmap = 0;
    THandle FKeptBitmap = 0;
    THandle FDetachedBitmap = 0;
    THandle FStandInBitmap = 0;
    TDrawContext FWindowDc;
    QImage FWindowImage;
    TGatheredRepaint FRepaint{*this};

    int FClientWidth = 0;
    int FClientHeight = 0;
    int FLargestX = 0;
    int FLargestY = 0;
    bool FScrollBarsFlag = true;
    bool FCentreFlag = false;
    QScrollBar* FHBar = nullptr;
    QScrollBar* FVBar = nullptr;
    std::function<void()> FLayoutRequest;
    std::function<void(bool, bool)> FPageFlagsRequest;

    // mouse: the button bits of the last message (left 1, right 2, shift 4,
    // control 8, middle 16); the turtle under the mouse is MouseTurtle.
    uint16_t FButtonBits = 0;
    bool FPressRecorded = false;
    bool FLeftDown = false;
    bool FDragging = false;
    bool FMoveMode = false;
    bool FPanning = false;
    bool FInMouseMove = false;
    TPoint FDragOffset;
    TPoint FLastPoint;
    long double FDragStartX = 0;
    long double FDragStartY = 0;
    TInputStateReader FInputState;
    TMenuHooks FMenuHooks;
    TRuler FRuler;
    // 0 none, 1 the knob dragged, 2 a track part held (the timer steps it).
    int FSliderPart = 0;
    QTimer* FSliderTimer = nullptr;

    TMouseCursors FCursors;
};

// The pop-up's commands 351 (the pen of the turtle under the mouse toggled)
// and 352 (move mode) among the main window's commands.
void RegisterGraphMenuCommands();
// The picture point at which the last pop-up menu was asked for (command 350 makes a turtle
// there).
extern TPoint PopupMenuPoint;

// Makes the graphics window as a child of parent, sets it up and installs it
// as the turtles' surface; the main window then places it.
TGraphWindow* CreateGraphWindow(QWidget* parent);
// The installed graphics window; nullptr when none.
TGraphWindow* CurrentGraphWindow();

}  // namespace kestrando

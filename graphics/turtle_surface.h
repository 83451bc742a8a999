#pragma once

// What the turtle graphics need of the graphics window and its drawing
// surface. The window installs itself at start; without one nothing is drawn
// and the picture counts as 0 x 0.

#include <QImage>

#include <cstdint>
#include <optional>

#include "platform/draw_types.h"

namespace kestrando {

// One pen segment in picture pixels. Coordinates lie within
// -PenLineLimit .. PenLineLimit; the turtle side cuts longer lines first.
struct TPenLine {
    int X1 = 0;
    int Y1 = 0;
    int X2 = 0;
    int Y2 = 0;
    TColourValue Colour = 0;  // RGB
    int Width = 1;
    uint8_t Pattern = 0;        // pen pattern 0-15 (the low nibble of a turtle's patterns)
    bool Reverse = false;       // exclusive-or mix instead of copy
    bool EndPixel = false;      // the end pixel drawn too
    std::optional<TRect> Clip;  // picture pixels, right and bottom exclusive
};

constexpr int PenLineLimit = 16384;

class TTurtleSurface {
public:
    virtual ~TTurtleSurface() = default;

    // The off-screen picture of the page size.
    virtual QImage& Picture() = 0;
    // What the screen shows of the window's client area: window pixel =
    // picture pixel - scroll origin.
    virtual QImage& WindowImage() = 0;
    virtual TPoint ScrollOrigin() const = 0;
    // The screen must show this part of the window image again (window pixels).
    virtual void InvalidateWindow(const TRect& rect) = 0;

    // Selects the pen of the line on both contexts and draws it on the
    // window and on the picture.
    virtual void DrawPenLine(const TPenLine& line) = 0;
    // clean: the whole picture filled with the background, the window shown
    // again from it.
    virtual void Clean() = 0;
};

void InstallTurtleSurface(TTurtleSurface* surface);
// nullptr while no graphics window is installed.
TTurtleSurface* TurtleSurface();

}  // namespace kestrando

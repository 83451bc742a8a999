#pragma once

// A drawing context: a target image with the state that drawing uses. All
// coordinates are logical (picture) pixels; a device pixel is the logical one
// less the origin, so a window context with the scroll origin as its origin
// draws what a picture context with origin (0, 0) draws, shifted. Hatches
// take their phase from logical coordinates, so both agree.

#include <QImage>

#include <optional>
#include <span>
#include <string_view>

#include "platform/draw_types.h"
#include "platform/raster_font.h"

namespace kestrando {

struct TTextAlign {
    bool UpdatePosition = false;  // draw at and advance the current position
    bool Baseline = false;        // the reference point is on the baseline
};

class TDrawContext {
public:
    TDrawContext();
    explicit TDrawContext(QImage* target);

    QImage* Target() const { return FTarget; }
    void SetTarget(QImage* target) { FTarget = target; }

    TPoint Origin() const { return FOrigin; }
    void SetOrigin(TPoint origin) { FOrigin = origin; }

    // Logical rectangle outside which nothing is drawn; none: the target.
    const std::optional<TRect>& Clip() const { return FClip; }
    void SetClip(const TRect& clip) { FClip = clip; }
    void ClearClip() { FClip.reset(); }
    // The clip in device pixels, cut to the target.
    TRect DeviceClip() const;

    const TPen& Pen() const { return FPen; }
    void SetPen(const TPen& pen) { FPen = pen; }
    const TBrush& Brush() const { return FBrush; }
    void SetBrush(const TBrush& brush) { FBrush = brush; }
    const TFont& Font() const { return FFont; }
    void SetFont(const TFont& font) { FFont = font; }
    TColourValue TextColour() const { return FTextColour; }
    void SetTextColour(TColourValue colour) { FTextColour = colour; }
    TColourValue BackgroundColour() const { return FBackgroundColour; }
    void SetBackgroundColour(TColourValue colour) { FBackgroundColour = colour; }
    TBackgroundMode BackgroundMode() const { return FBackgroundMode; }
    void SetBackgroundMode(TBackgroundMode mode) { FBackgroundMode = mode; }
    TMix Mix() const { return FMix; }
    void SetMix(TMix mix) { FMix = mix; }
    TTextAlign TextAlign() const { return FTextAlign; }
    void SetTextAlign(TTextAlign align) { FTextAlign = align; }

    TPoint CurrentPosition() const { return FPosition; }
    void MoveTo(int x, int y) { FPosition = {x, y}; }
    // A line with the pen from the current position, its end point
    // excluded; the end becomes the current position.
    void LineTo(int x, int y);
    // Joined lines; every covered pixel is drawn once, the last point
    // excluded.
    void Polyline(std::span<const TPoint> points);
    // The even-odd interior with the brush, then the closed outline with the
    // pen; every pixel is drawn once.
    void Polygon(std::span<const TPoint> points);
    // The pen frames the box (inside it for inside-frame pens and width 1,
    // centred on it otherwise); the brush fills what it encloses.
    void Rectangle(const TRect& box);
    void Ellipse(const TRect& box);
    // Fills with the brush given, always by copy.
    void FillRect(const TRect& box, const TBrush& brush);

    // InvalidColour outside the clip.
    TColourValue GetPixel(int x, int y) const;
    // Sets one pixel by copy.
    void SetPixel(int x, int y, TColourValue colour);

    // 4-connected fill with the brush and mix, inside the clip: in Border
    // mode up to pixels of colour, in Surface mode over the pixels of colour.
    // The region is found before anything is painted. False when the start
    // pixel lies outside the clip or starts no region.
    bool FloodFill(int x, int y, TColourValue colour, TFloodMode mode);

    TTextExtent GetTextExtent(std::string_view text) const { return FFont.Extent(text); }
    const TTextMetrics& GetTextMetrics() const { return FFont.Metrics(); }
    // Code-page text in the text colour at the font's escapement; an opaque
    // background fills the text box with the background colour first.
    void TextOut(int x, int y, std::string_view text);

    // Handles selected by SelectObject, given back when others replace them.
    struct TSelection {
        THandle Bitmap = 0;
        THandle Pen = 0;
        THandle Brush = 0;
        THandle Font = 0;
        THandle Palette = 0;
    } Selected;

private:
    QImage* FTarget = nullptr;
    TPoint FOrigin;
    std::optional<TRect> FClip;
    TPen FPen;
    TBrush FBrush;
    TFont FFont;
    TColourValue FTextColour = 0;
    TColourValue FBackgroundColour = Rgb(255, 255, 255);
    TBackgroundMode FBackgroundMode = TBackgroundMode::Opaque;
    TMix FMix = TMix::Copy;
    TTextAlign FTextAlign;
    TPoint FPosition;
};

// Colours of conversions between colour and mono pixels in a blit: mono 0
// bits become monoZero and 1 bits monoOne on a colour image; colour pixels
// equal to sourceBackground become 1 on a mono image, all others 0.
struct TBlitColours {
    TColourValue MonoZero = 0;
    TColourValue MonoOne = Rgb(255, 255, 255);
    TColourValue SourceBackground = Rgb(255, 255, 255);
};

// Combines the width x height source block at (sx, sy) into the destination
// at (x, y), device pixels; the destination is cut to clip, source pixels
// beyond the source image leave the destination as it was.
void BlitImage(QImage& destination, const TRect& clip, int x, int y, int width, int height, const QImage& source,
               int sx, int sy, TBlitOp op, const TBlitColours& colours);

// The same between contexts in logical coordinates, with the colours of the
// contexts: the destination's text and background colours for mono sources,
// the source's background colour for mono destinations.
void BitBlt(TDrawContext& destination, int x, int y, int width, int height, const TDrawContext& source, int sx, int sy,
            TBlitOp op);

}  // namespace kestrando

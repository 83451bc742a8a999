// The graphics window's drawing surface: pens, brushes, fonts and the drawing calls.
#include "graphics/graph_window.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "interpreter/workspace/logo_options.h"
#include "platform/gc_wrappers.h"
#include "platform/graphics_objects.h"
#include "windows/fonts.h"

namespace kestrando {

namespace {

// Indexed by the pen pattern number; 0 is the unbroken pen, and SetPenStyle ignores numbers past
// the end.
constexpr std::array<TPenStyle, 5> PenPatternStyles = {TPenStyle::InsideFrame, TPenStyle::Dash, TPenStyle::Dot,
                                                       TPenStyle::DashDot, TPenStyle::DashDotDot};

// Fill patterns 1-6; 0 and 7-15 are solid.
constexpr std::array<THatchStyle, 6> FillPatternHatches = {THatchStyle::BDiagonal,  THatchStyle::Cross,
                                                           THatchStyle::DiagCross,  THatchStyle::FDiagonal,
                                                           THatchStyle::Horizontal, THatchStyle::Vertical};

// The caller owns the brush and must delete it; 0 means it could not be made. Pattern 1 uses the
// first table entry, BDiagonal.
THandle MakeFillBrush(TColourValue colour, uint8_t pattern)
{
    if (pattern >= 1 && pattern <= 6)
        return GcCreateHatchBrush(FillPatternHatches[pattern - 1], ColourToRgb(colour));
    return GcCreateSolidBrush(ColourToRgb(colour));
}

// The program's proportional font; the stock system font, never deleted, before the fonts
// are set up.
THandle StockSystemFont()
{
    static const THandle stock = GraphicsObjects().CreateFont(TFont::System());
    return SystemFont ? SystemFont : stock;
}

// The box of the points widened by the pen, right and bottom exclusive.
TRect BoundsWithPen(std::span<const TPoint> points, int penWidth)
{
    // The limits start inside out so that the first point replaces all four, and 64 bits leave
    // room to add the margin without overflow.
    int64_t left = INT32_MAX, top = INT32_MAX, right = INT32_MIN, bottom = INT32_MIN;
    for (const TPoint& p : points) {
        left = std::min<int64_t>(left, p.X);
        top = std::min<int64_t>(top, p.Y);
        right = std::max<int64_t>(right, p.X);
        bottom = std::max<int64_t>(bottom, p.Y);
    }
    // The right and bottom edges get one more for being exclusive: pen width 3 gives margin 2, so
    // a single point at 10 spans 8 to 13.
    const int64_t margin = penWidth / 2 + 1;
    // Half the int range leaves headroom when the box is later shifted by the scroll origin.
    auto clamp = [](int64_t v) { return int(std::clamp<int64_t>(v, INT32_MIN / 2, INT32_MAX / 2)); };
    return {clamp(left - margin), clamp(top - margin), clamp(right + margin + 1), clamp(bottom + margin + 1)};
}

}  // namespace

void TGraphWindow::SelectIntoBoth(THandle object)
{
    SelectObject(FWindowDc, object);
    SelectObject(PictureContext(), object);
}

// Builds a pen from the current pen fields. On failure the old pen stays selected and false tells
// the setter to restore its field, so the fields keep matching the pen in use.
bool TGraphWindow::MakePen()
{
    // Dashes are used only up to width 1. FPenStyle itself is kept, so the pattern comes back when
    // the pen is made thin again.
    const TPenStyle style = FPenWidth > 1 ? TPenStyle::InsideFrame : FPenStyle;
    const THandle pen = GcCreatePen(style, FPenWidth, FPenColour);
    if (pen == 0)
        return false;
    // The new pen must be in both contexts before the old one is deleted, or a context would still
    // hold a deleted object.
    SelectIntoBoth(pen);
    DeleteObject(FPen);
    FPen = pen;
    // Text follows the pen colour, so every new pen replaces a colour set by SetTextColour.
    FWindowDc.SetTextColour(FPenColour);
    PictureContext().SetTextColour(FPenColour);
    return true;
}

void TGraphWindow::SetPenColour(TColourValue rgb)
{
    // FPenColour holds RGB, so the conversion comes before the comparison; a palette colour equal
    // to the current pen then makes no new pen.
    rgb = ColourToRgb(rgb);
    if (!FReady || rgb == FPenColour)
        return;
    const TColourValue old = FPenColour;
    FPenColour = rgb;
    if (!MakePen())
        FPenColour = old;
}

void TGraphWindow::SetPenStyle(uint8_t pattern)
{
    if (!FReady || pattern >= PenPatternStyles.size() || PenPatternStyles[pattern] == FPenStyle)
        return;
    const TPenStyle old = FPenStyle;
    FPenStyle = PenPatternStyles[pattern];
    if (!MakePen())
        FPenStyle = old;
}

void TGraphWindow::SetPenWidth(int width)
{
    if (!FReady || width == FPenWidth)
        return;
    const int old = FPenWidth;
    FPenWidth = width;
    if (!MakePen())
        FPenWidth = old;
}

// FMix mirrors the mix of both contexts, so asking again for the current mix costs nothing and
// both change together.
void TGraphWindow::SetMixReverse()
{
    if (!FReady || FMix == TMix::Xor)
        return;
    FMix = TMix::Xor;
    FWindowDc.SetMix(FMix);
    PictureContext().SetMix(FMix);
}

void TGraphWindow::SetMixCopy()
{
    if (!FReady || FMix == TMix::Copy)
        return;
    FMix = TMix::Copy;
    FWindowDc.SetMix(FMix);
    PictureContext().SetMix(FMix);
}

// Without clear, or before setup, the colour is just stored: SetupContext passes it to the
// contexts and clean paints with it. With clear, the whole picture is erased to the new colour.
void TGraphWindow::SetBackground(TColourValue colour, bool clear)
{
    FBackground = ColourToRgb(colour);
    if (!clear || !FReady)
        return;
    FWindowDc.SetBackgroundColour(FBackground);
    PictureContext().SetBackgroundColour(FBackground);
    clean();
}

// The window context keeps a clip even without a region, namely the picture bounds, so nothing is
// drawn beside a picture smaller than the window. The region is in picture coordinates.
void TGraphWindow::ClipWindow(const std::optional<TRect>& region)
{
    FWindowDc.SetClip(region ? region->Intersected(PictureBounds()) : PictureBounds());
}

void TGraphWindow::DrawLine(int x1, int y1, int x2, int y2, bool endPixel)
{
    if (!FReady)
        return;
    // The same line goes to the window image, to be seen at once, and to the picture, from which
    // later repaints are made.
    for (TDrawContext* dc : {&FWindowDc, &PictureContext()}) {
        dc->MoveTo(x1, y1);
        dc->LineTo(x2, y2);
        // LineTo leaves out its last pixel, so a one-pixel stroke starting at the end point adds
        // it. For a line from (5, 5) to (5, 5) this stroke is what makes the dot.
        if (endPixel) {
            dc->MoveTo(x2, y2);
            dc->LineTo(x2 - 1, y2);
        }
    }
    const std::array<TPoint, 2> ends = {TPoint{x1, y1}, TPoint{x2, y2}};
    ShowPictureRect(BoundsWithPen(ends, FPenWidth));
}

// Both clips are put back after the line, since later drawing relies on the window clip being the
// picture bounds and the picture having none.
void TGraphWindow::DrawClippedLine(int x1, int y1, int x2, int y2, bool endPixel, const TRect& region)
{
    if (!FReady)
        return;
    ClipWindow(region);
    PictureContext().SetClip(region);
    DrawLine(x1, y1, x2, y2, endPixel);
    ClipWindow(std::nullopt);
    PictureContext().ClearClip();
}

// Pen and mix must be set before the line is drawn, and they stay set afterwards. The setters
// return early when nothing changes, so a run of lines with one pen creates no new pens.
void TGraphWindow::DrawPenLine(const TPenLine& line)
{
    if (!FReady)
        return;
    SetPenColour(line.Colour);
    SetPenStyle(line.Pattern);
    SetPenWidth(line.Width);
    if (line.Reverse)
        SetMixReverse();
    else
        SetMixCopy();
    if (line.Clip)
        DrawClippedLine(line.X1, line.Y1, line.X2, line.Y2, line.EndPixel, *line.Clip);
    else
        DrawLine(line.X1, line.Y1, line.X2, line.Y2, line.EndPixel);
}

// Reads the picture rather than the window, so the answer does not depend on scrolling. A colour
// found in the Logo table comes back in palette form, which lets ColourNumberOrList give its
// number.
TColourValue TGraphWindow::GetPicturePixel(int x, int y)
{
    if (!FReady)
        return InvalidColour;
    const TColourValue pixel = PictureContext().GetPixel(x, y);
    if (pixel == InvalidColour)
        return pixel;
    if (const auto number = LookupLogoColour(pixel))
        return PaletteIndexColour(*number);
    return pixel;
}

// Fills in the picture only, so the caller has to refresh the window afterwards. False means
// nothing was filled.
bool TGraphWindow::FloodFill(int x, int y, TColourValue fill, TColourValue border, uint8_t pattern, bool borderMode,
                             const std::optional<TRect>& region)
{
    if (!FReady)
        return false;
    TDrawContext& dc = PictureContext();
    const THandle brush = MakeFillBrush(fill, pattern);
    if (brush == 0)
        return false;
    const THandle previous = SelectObject(dc, brush);
    if (region)
        dc.SetClip(*region);
    // In border mode the fill stops at the border colour. In surface mode it replaces the colour
    // under the start point, and if that pixel cannot be read, nothing is filled.
    const TColourValue target = borderMode ? ColourToRgb(border) : dc.GetPixel(x, y);
    const bool filled =
        target != InvalidColour && dc.FloodFill(x, y, target, borderMode ? TFloodMode::Border : TFloodMode::Surface);
    dc.ClearClip();
    // The brush must leave the context before it is deleted.
    SelectObject(dc, previous);
    DeleteObject(brush);
    return filled;
}

void TGraphWindow::DrawPolygon(std::span<const TPoint> points, TColourValue fill, uint8_t pattern, bool outline,
                               const std::optional<TRect>& region)
{
    if (!FReady || points.empty())
        return;
    THandle brush = 0;
    // An outline needs no brush, as Polyline draws with the pen already selected.
    if (!outline) {
        brush = MakeFillBrush(fill, pattern);
        if (brush == 0)
            return;
    }
    // With PolygonOption set only the picture is drawn, and the caller then shows all the polygons
    // with one refresh.
    std::vector<TDrawContext*> targets = {&PictureContext()};
    if (!PolygonOption)
        targets.push_back(&FWindowDc);
    if (region)
        PictureContext().SetClip(*region);
    ClipWindow(region);
    for (TDrawContext* dc : targets) {
        if (outline) {
            dc->Polyline(points);
        } else {
            const THandle previous = SelectObject(*dc, brush);
            dc->Polygon(points);
            SelectObject(*dc, previous);
        }
    }
    PictureContext().ClearClip();
    ClipWindow(std::nullopt);
    DeleteObject(brush);
    if (!PolygonOption)
        ShowPictureRect(BoundsWithPen(points, FPenWidth));
}

// Copies the picture over the whole window image without turtles or ruler, unlike Paint.
void TGraphWindow::RefreshWindowFromPicture()
{
    if (!FReady)
        return;
    // The negative offsets put picture pixel (FOriginX, FOriginY) in the window's top left corner.
    BlitImage(FWindowImage, {0, 0, FWindowImage.width(), FWindowImage.height()}, -FOriginX, -FOriginY, FPictureWidth,
              FPictureHeight, Picture(), 0, 0, TBlitOp::Copy, {});
    InvalidateWindow({0, 0, FClientWidth, FClientHeight});
}

void TGraphWindow::SelectTextFont(const TTextRequest& request)
{
    // fmod keeps the sign, so 360 is added to a negative rest: -90 becomes 270, and 450 becomes
    // 90.
    const long double turned = std::fmod(request.Angle, 360.0L);
    const long double angle = turned < 0 ? turned + 360 : turned;
    THandle font = StockSystemFont();
    // A made font belongs to the window and is deleted when replaced; the stock font is shared and
    // must be left alone.
    const bool made = !request.Face.empty() || angle != 0;
    if (made) {
        // The system face is turned as a made font of its own.
        TLogFont logFont = TFont::System().Request();
        if (!request.Face.empty()) {
            // A negative height asks for the character height without internal leading.
            logFont.Height = -PointsToPixels(request.Size);
            logFont.Weight = request.Weight;
            logFont.Italic = request.Italic ? 1 : 0;
            logFont.CharSet = request.CharSet;
            logFont.FaceName = request.Face;
        }
        // Font angles count in tenths of a degree, so 270 becomes 2700.
        logFont.Escapement = logFont.Orientation = int(angle * 10);
        font = CreateFontCharset(logFont);
        // If the font cannot be made, the previous one stays selected and owned as before.
        if (font == 0)
            return;
    }
    // The new font is selected before the old one is deleted, and FOwnFont must still describe the
    // old font at that point.
    SelectIntoBoth(font);
    if (FOwnFont)
        DeleteObject(FFont);
    FFont = font;
    FOwnFont = made;
}

// Call this after choosing the pen, because MakePen sets the text colour too.
void TGraphWindow::SetTextColour(TColourValue colour)
{
    FWindowDc.SetTextColour(ColourToRgb(colour));
    if (FReady)
        PictureContext().SetTextColour(ColourToRgb(colour));
}

// Leaves font, clip and position set in both contexts for DrawLabelText, which removes the clip
// after writing.
void TGraphWindow::BeginText(int x, int y, const TTextRequest& request, const std::optional<TRect>& region)
{
    if (!FReady)
        return;
    SelectTextFont(request);
    const TBackgroundMode mode = request.Opaque ? TBackgroundMode::Opaque : TBackgroundMode::Transparent;
    ClipWindow(region);
    if (region)
        PictureContext().SetClip(*region);
    for (TDrawContext* dc : {&FWindowDc, &PictureContext()}) {
        dc->SetTextAlign({true, request.Baseline});
        dc->SetBackgroundMode(mode);
        dc->MoveTo(x, y);
    }
}

void TGraphWindow::DrawLabelText(std::string_view text)
{
    if (!FReady)
        return;
    // The start is read once, so both contexts and the repaint box use the same point.
    const TPoint at = PictureContext().CurrentPosition();
    for (TDrawContext* dc : {&FWindowDc, &PictureContext()})
        dc->TextOut(at.X, at.Y, text);
    ClipWindow(std::nullopt);
    PictureContext().ClearClip();
    const TTextExtent extent = PictureContext().GetTextExtent(text);
    // The text may be turned to any angle, so the box reaches width plus height in every
    // direction: 80 by 16 pixels give a reach of 97.
    const int reach = extent.Width + extent.Height + 1;
    ShowPictureRect({at.X - reach, at.Y - reach, at.X + reach + 1, at.Y + reach + 1});
}

// The measured font stays selected afterwards, so text drawn next must choose its own font through
// BeginText.
TTextMeasure TGraphWindow::MeasureText(const TTextRequest& request, std::string_view text)
{
    if (!FReady)
        return {};
    SelectTextFont(request);
    const TDrawContext& dc = PictureContext();
    const TTextExtent extent = dc.GetTextExtent(text);
    const TTextMetrics& metrics = dc.GetTextMetrics();
    return {extent.Width, extent.Height, metrics.Ascent, metrics.ExternalLeading};
}

}  // namespace kestrando

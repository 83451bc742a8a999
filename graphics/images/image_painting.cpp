/*
 * Paints on a working phase using the colours, widths and flags in ImageCommandState. A phase has
 * a 32-bit colour bitmap and an optional mask in which nonzero means transparent, and both must be
 * changed together. Shape commands work out their colours with ShapeColours, which adds a mask if
 * one is needed, and then let OnBoth repeat the drawing on each bitmap. Fills, colour replacement,
 * bevels and text set pixels directly.
 */
#include <algorithm>
#include <vector>

#include "graphics/images/image_operations.h"
#include "platform/draw_context.h"
#include "platform/raster_font.h"
#include "platform/raster_target.h"

namespace kestrando {

namespace {

constexpr int TextLimit = 300;
constexpr size_t FillStackLimit = 16000;
constexpr int ScreenDpi = 96;

TBrush SolidBrush(TColourValue colour) { return TBrush{TBrushKind::Solid, colour, THatchStyle::Horizontal}; }

constexpr TColourValue MaskOpaque = 0;
constexpr TColourValue MaskClear = Rgb(255, 255, 255);

// The rectangle of a REC or ELL list, inclusive; false when nothing is drawn.
bool RectangleOf(const TWork& work, int x, int y, int width, int height, TRect& box)
{
    if (width == 0 || height == 0 || x >= work.Width() || y >= work.Height())
        return false;
    // A negative size extends left or up and still includes the starting pixel. From x = 10, width
    // 3 covers 10 to 12 and width -3 covers 8 to 10, giving edges 8 and 11; Right and Bottom lie
    // one past the last pixel.
    const int x0 = width > 0 ? x : x + width + 1, y0 = height > 0 ? y : y + height + 1;
    box = {x0, y0, x0 + std::abs(width), y0 + std::abs(height)};
    return box.Right > 0 && box.Bottom > 0;
}

// Pen and brush drawing on the colour bitmap and the mask alike.
struct TShapeColours {
    TColourValue Pen = 0;
    TColourValue PenMask = MaskOpaque;
    bool Fill = false;
    TColourValue Brush = 0;
    TColourValue BrushMask = MaskOpaque;
};

// Calls draw once for the colour bitmap and once more if there is a mask, so draw must depend only
// on the context it is given. The mask has to exist beforehand, which is why callers run
// ShapeColours first.
template <class Draw> void OnBoth(TWork& work, int penWidth, TPenStyle style, const TShapeColours& c, Draw draw)
{
    TDrawContext colour(&work.Colour);
    colour.SetPen(TPen{style, penWidth, c.Pen});
    colour.SetBrush(c.Fill ? SolidBrush(c.Brush) : TBrush{TBrushKind::Null, 0, THatchStyle::Horizontal});
    draw(colour);
    if (!work.Mask)
        return;
    TDrawContext mask(&*work.Mask);
    mask.SetPen(TPen{style, penWidth, c.PenMask});
    mask.SetBrush(c.Fill ? SolidBrush(c.BrushMask) : TBrush{TBrushKind::Null, 0, THatchStyle::Horizontal});
    draw(mask);
}

TShapeColours ShapeColours(TWork& work, bool fill)
{
    const TImageCommandState& s = ImageCommandState;
    // The mask is added only when the pen, or a brush that is really used, has no colour. Shapes
    // in ordinary colours leave a phase without a mask as it is.
    if (s.Left.None() || (fill && s.Right.None()))
        EnsureMask(work);
    return {s.Left.Colour(), s.Left.None() ? MaskClear : MaskOpaque, fill, s.Right.Colour(),
            s.Right.None() ? MaskClear : MaskOpaque};
}

// With TransparentPut off the interior is always filled. With it on, a transparent right colour or
// colour value 0 leaves only the outline.
bool InteriorFilled()
{
    const TImageCommandState& s = ImageCommandState;
    return !s.TransparentPut || (!s.Right.Transparent() && s.Right.Colour() != 0);
}

}  // namespace

bool ReplaceColour(TWork& work)
{
    const TImageColour& left = ImageCommandState.Left;
    const TImageColour& right = ImageCommandState.Right;
    if (left == right)
        return false;
    if (right.None())
        EnsureMask(work);
    const uint32_t from = DeviceColour(left.Colour()), to = DeviceColour(right.Colour());
    // Read after EnsureMask, so a mask just added counts as well. With a mask, a pixel must match
    // in transparency as well as colour, which keeps an opaque pixel apart from a transparent one
    // of the same value.
    const bool hadMask = work.Mask.has_value();
    for (int y = 0; y < work.Height(); ++y)
        for (int x = 0; x < work.Width(); ++x) {
            if (work.PixelAt(x, y) != from || (hadMask && work.Transparent(x, y) != left.None()))
                continue;
            work.Pixel(x, y) = to;
            if (work.Mask)
                work.SetTransparent(x, y, right.None());
        }
    return true;
}

bool Bevel(TWork& work, bool raised)
{
    const TColourValue light = LogoColour(15), dark = LogoColour(8);
    const TColourValue first = raised ? light : dark, second = raised ? dark : light;
    const int w = work.Width(), h = work.Height();
    const auto put = [&](int x, int y, TColourValue colour) {
        // In a small phase the rings run past the middle: with width 2 and i = 3 the left column
        // would be x = 3 and the right one x = -2.
        if (!work.Inside(x, y))
            return;
        work.Pixel(x, y) = DeviceColour(colour);
        if (work.Mask)
            work.SetTransparent(x, y, false);
    };
    // Each pass draws one ring further in, and the order decides the corners. The right column
    // starts one pixel lower, so the top right corner keeps the first colour, while the bottom row
    // comes last and gives the bottom left corner the second.
    for (int i = 0; i < ImageCommandState.BevelWidth; ++i) {
        for (int x = w - 1 - i; x >= i; --x)
            put(x, i, first);
        for (int y = i; y <= h - 1 - i; ++y)
            put(i, y, first);
        for (int y = i + 1; y <= h - 1 - i; ++y)
            put(w - 1 - i, y, second);
        for (int x = w - 1 - i; x >= i; --x)
            put(x, h - 1 - i, second);
    }
    return true;
}

TWork TextPhase(std::string_view printed)
{
    const TImageCommandState& s = ImageCommandState;
    if (printed.empty() || s.Left == s.Right)
        return {};
    const std::string text = std::string(printed) + " ";
    TFont font = TFont::System();
    if (!s.Face.empty()) {
        TLogFont request;
        // Points become pixels, multiplied before dividing to keep precision: 12 gives 12 * 96 /
        // 72 = 16. The negative sign asks for character height instead of cell height.
        request.Height = -int(int32_t(s.Size) * ScreenDpi / 72);
        request.Weight = s.Weight;
        request.Italic = s.Italic ? 1 : 0;
        request.FaceName = s.Face;
        font = TFont(request);
    }
    const TTextExtent extent = font.Extent(text);
    const int width = std::clamp(extent.Width, 1, TextLimit);
    // An eighth is added to the height, so 16 becomes 18; both sides are then held between 1 and
    // 300, and longer text is cut off at the edge.
    const int height = std::clamp(extent.Height + extent.Height / 8, 1, TextLimit);
    TWork work = FilledWork(width, height, s.Left.None());
    const QImage glyphs = font.RenderMask(text, 0, 0, false, {0, 0, width, height});
    const uint32_t ink = DeviceColour(s.Left.Colour());
    // The mask needs changes only where text and background differ in transparency.
    const bool onMask = work.Mask && s.Left.None() != s.Right.None();
    for (int y = 0; y < height && y < glyphs.height(); ++y)
        for (int x = 0; x < width && x < glyphs.width(); ++x)
            if (glyphs.constScanLine(y)[x]) {
                work.Pixel(x, y) = ink;
                if (onMask)
                    work.SetTransparent(x, y, s.Left.None());
            }
    work = ReduceWork(work);
    work.HotX = work.HotY = 0;
    return work;
}

// Collects the connected pixels that share the seed's colour and transparency, then paints them.
// Nothing changes if the start lies outside or already has the ink and transparency wanted.
bool FillRegion(TWork& work, int x, int y)
{
    if (!work.Inside(x, y))
        return false;
    const TImageColour& left = ImageCommandState.Left;
    const uint32_t seed = work.PixelAt(x, y);
    const bool seedClear = work.Transparent(x, y);
    const uint32_t ink = DeviceColour(left.Colour());
    if (seed == ink && seedClear == left.None())
        return false;
    const int w = work.Width(), h = work.Height();
    // 1 for a pixel of the seed's colour and transparency not yet reached.
    std::vector<uint8_t> candidates(size_t(w) * size_t(h), 0);
    for (int row = 0; row < h; ++row) {
        const auto* colour = reinterpret_cast<const uint32_t*>(work.Colour.constScanLine(row));
        const uchar* mask = work.Mask ? work.Mask->constScanLine(row) : nullptr;
        for (int column = 0; column < w; ++column)
            candidates[size_t(row) * size_t(w) + size_t(column)] =
                colour[column] == seed && (mask ? mask[column] != 0 : false) == seedClear;
    }
    std::vector<std::pair<int, int>> pending{{x, y}}, region;
    candidates[size_t(y) * size_t(w) + size_t(x)] = 0;
    static constexpr int Steps[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
    const int directions = ImageCommandState.DiagonalFill ? 8 : 4;
    while (!pending.empty()) {
        const auto [px, py] = pending.back();
        pending.pop_back();
        region.push_back({px, py});
        for (int d = 0; d < directions; ++d) {
            const int nx = px + Steps[d][0], ny = py + Steps[d][1];
            if (!work.Inside(nx, ny) || !candidates[size_t(ny) * size_t(w) + size_t(nx)])
                continue;
            // The mark is cleared when a pixel is queued, not when it is visited, so no pixel
            // enters twice and the search must end.
            candidates[size_t(ny) * size_t(w) + size_t(nx)] = 0;
            // Once 16000 pixels are waiting, further ones are still painted, but the search does
            // not continue from them.
            if (pending.size() < FillStackLimit)
                pending.push_back({nx, ny});
            else
                region.push_back({nx, ny});
        }
    }
    if (left.None())
        EnsureMask(work);
    // Pointers are taken after EnsureMask, which may create the mask. Row lengths come from the
    // images because rows can be padded beyond the width.
    auto* bits = reinterpret_cast<uint32_t*>(work.Colour.bits());
    const size_t stride = size_t(work.Colour.bytesPerLine()) / 4;
    uchar* maskBits = work.Mask ? work.Mask->bits() : nullptr;
    const size_t maskStride = work.Mask ? size_t(work.Mask->bytesPerLine()) : 0;
    for (const auto& [px, py] : region) {
        bits[size_t(py) * stride + size_t(px)] = ink;
        if (maskBits)
            maskBits[size_t(py) * maskStride + size_t(px)] = left.None() ? 0xFF : 0;
    }
    return true;
}

int PixelColour(const TWork& work, int x, int y, TColourValue& rgb)
{
    if (work.IsEmpty() || !work.Inside(x, y))
        return -1;
    rgb = ColourOfDevicePixel(work.PixelAt(x, y), false);
    // Transparent pixels are told apart by their colour: black is plain transparent, anything else
    // inverting. A point outside the phase also answers -1, and rgb is then not written.
    if (work.Transparent(x, y))
        return rgb == 0 ? -1 : -2;
    if (const auto n = LookupLogoColour(rgb))
        return *n;
    return 16;
}

bool DrawRectangle(TWork& work, int x, int y, int width, int height)
{
    TRect box;
    if (!RectangleOf(work, x, y, width, height, box))
        return false;
    const TShapeColours colours = ShapeColours(work, InteriorFilled());
    // InsideFrame keeps a wide pen within the box, so the border grows inwards.
    OnBoth(work, ImageCommandState.PenWidth, TPenStyle::InsideFrame, colours,
           [&](TDrawContext& dc) { dc.Rectangle(box); });
    return true;
}

bool DrawLine(TWork& work, int x, int y, int dx, int dy)
{
    const auto sign = [](int v) { return v > 0 ? 1 : v < 0 ? -1 : 0; };
    const int ex = x + dx, ey = y + dy;
    const TShapeColours colours = ShapeColours(work, false);
    OnBoth(work, ImageCommandState.PenWidth, TPenStyle::Solid, colours, [&](TDrawContext& dc) {
        dc.MoveTo(x, y);
        // LineTo leaves out its end point, so the target is moved one step further in the line's
        // direction. From x = 2 with dx = 3 and dy = 0 it aims at 6 and draws 2 to 5; with no
        // length at all, one pixel is drawn.
        if (dx == 0 && dy == 0)
            dc.LineTo(x + 1, y);
        else
            dc.LineTo(ex + sign(dx), ey + sign(dy));
    });
    return true;
}

bool DrawEllipse(TWork& work, int x, int y, int width, int height)
{
    TRect box;
    if (!RectangleOf(work, x, y, width, height, box))
        return false;
    // A box one pixel wide or high is drawn as a line. DrawLine takes its width from the shared
    // state, so that is set to 1 for the call and then restored. A 5 by 1 box gives dx = 4, which
    // covers five pixels.
    if (box.Width() <= 1 || box.Height() <= 1) {
        const int saved = ImageCommandState.PenWidth;
        ImageCommandState.PenWidth = 1;
        DrawLine(work, box.Left, box.Top, box.Width() - 1, box.Height() - 1);
        ImageCommandState.PenWidth = saved;
        return true;
    }
    const int pen = ImageCommandState.PenWidth;
    // The outline would meet itself in the middle, as with pen 3 in a box 6 wide, so the whole
    // ellipse is filled in the pen's colour and mask value. The right colour plays no part.
    if (2 * pen >= box.Width() || 2 * pen >= box.Height()) {
        TShapeColours colours = ShapeColours(work, false);
        colours.Fill = true;
        colours.Brush = colours.Pen;
        colours.BrushMask = colours.PenMask;
        OnBoth(work, 1, TPenStyle::Solid, colours, [&](TDrawContext& dc) { dc.Ellipse(box); });
        return true;
    }
    const int x1 = box.Right - 1, y1 = box.Bottom - 1, x0 = box.Left, y0 = box.Top;
    static constexpr int Insets[5][4] = {{0, 0, 1, 1}, {1, 1, 1, 1}, {1, 1, 0, 0}, {2, 2, 0, 0}, {2, 2, -1, -1}};
    // One row per pen width, added to the left, top, last column and last row; the clamp keeps the
    // index within the table. For a box from 0 to 10, pen 1 gives 0 to 10 again and pen 5 gives 2
    // to 8.
    const int* inset = Insets[std::clamp(pen, 1, 5) - 1];
    const TRect inner{x0 + inset[0], y0 + inset[1], x1 + inset[2], y1 + inset[3]};
    const TShapeColours colours = ShapeColours(work, InteriorFilled());
    OnBoth(work, pen, TPenStyle::InsideFrame, colours, [&](TDrawContext& dc) { dc.Ellipse(inner); });
    return true;
}

}  // namespace kestrando

/*
 * Converts phases to editable pixel images, crops or extends them and stores them as new bitmaps.
 * WorkOf gives a TWork whose pixels can be changed without touching the phase, and StoreWork makes
 * fresh handles from it. The right colour in ImageCommandState is the shared background: it fills
 * new area and decides what ReduceWork cuts away.
 */
#include "graphics/images/image_work.h"

#include <algorithm>
#include <vector>

#include "platform/gc_wrappers.h"
#include "platform/graphics_objects.h"
#include "platform/raster_target.h"

namespace kestrando {

uint32_t DeviceColour(TColourValue rgb) { return DevicePixelOf(rgb, false); }

TWork WorkOf(const TPhaseData& phase)
{
    TWork work;
    const QImage* colour = GraphicsObjects().Bitmap(phase.Colour);
    if (!colour)
        return work;
    // RGB32 gives each pixel one 32-bit value, which the casts of scan lines to uint32_t rely on.
    work.Colour = colour->convertToFormat(QImage::Format_RGB32);
    // A mask of another size is ignored and the phase then counts as opaque, because pixel lookups
    // use the same x and y in both images.
    if (const QImage* mask = GraphicsObjects().Bitmap(phase.Mask); mask && mask->size() == colour->size())
        work.Mask = *mask;
    work.HotX = phase.HotX;
    work.HotY = phase.HotY;
    return work;
}

bool StoreWork(const TWork& work, TPhaseData& phase)
{
    phase = {0, 0, work.HotX, work.HotY, 0, 0};
    // An empty phase is a success without bitmaps; it keeps its hot spot and has size 0 x 0.
    if (work.IsEmpty())
        return true;
    phase.Width = work.Width();
    phase.Height = work.Height();
    phase.Colour = GcCreateDIBitmap(work.Colour);
    if (phase.Colour == 0)
        return false;
    if (work.Mask) {
        phase.Mask = GcCreateBitmap(work.Width(), work.Height(), 1, 1, nullptr);
        QImage* mask = GraphicsObjects().Bitmap(phase.Mask);
        if (!mask) {
            DeleteObject(phase.Colour);
            phase.Colour = 0;
            return false;
        }
        *mask = *work.Mask;
    }
    return true;
}

TWork FilledWork(int width, int height, bool withMask)
{
    const TImageColour& right = ImageCommandState.Right;
    TWork work;
    work.Colour = NewColourBitmap(width, height);
    work.Colour.fill(DeviceColour(right.Colour()));
    if (withMask || right.None()) {
        work.Mask = NewMonoBitmap(width, height);
        // With withMask set and a real right colour, the new mask is all zero, so the filled area
        // shows.
        work.Mask->fill(right.None() ? 0xFF : 0);
    }
    return work;
}

void EnsureMask(TWork& work)
{
    if (work.Mask)
        return;
    work.Mask = NewMonoBitmap(work.Width(), work.Height());
    work.Mask->fill(0);
}

// The rectangle may reach outside the phase, and what lies beyond becomes background. For a phase
// 10 wide, x0 = -2 and x1 = 11 give 14 columns: columns 0 to 9 land in 2 to 11, and columns 0, 1,
// 12 and 13 keep the fill.
TWork CropWork(const TWork& work, int x0, int y0, int x1, int y1)
{
    TWork result = FilledWork(x1 - x0 + 1, y1 - y0 + 1, work.Mask.has_value());
    const int left = std::max(x0, 0), right = std::min(x1, work.Width() - 1);
    // The test left <= right skips the copying when the rectangle misses the phase sideways.
    for (int y = std::max(y0, 0); y <= std::min(y1, work.Height() - 1) && left <= right; ++y) {
        const auto* from = reinterpret_cast<const uint32_t*>(work.Colour.constScanLine(y));
        auto* to = reinterpret_cast<uint32_t*>(result.Colour.scanLine(y - y0));
        std::copy(from + left, from + right + 1, to + (left - x0));
        if (!result.Mask)
            continue;
        uchar* maskTo = result.Mask->scanLine(y - y0) + (left - x0);
        // The result can have a mask that the source lacks, when the right colour is none; copied
        // pixels must then be marked opaque or they would vanish.
        if (work.Mask)
            std::copy(work.Mask->constScanLine(y) + left, work.Mask->constScanLine(y) + right + 1, maskTo);
        else
            std::fill(maskTo, maskTo + (right - left + 1), uchar(0));
    }
    // The hot spot stays on the same picture point, so it may become negative or lie outside the
    // result.
    result.HotX = work.HotX - x0;
    result.HotY = work.HotY - y0;
    return result;
}

bool IsBackground(const TWork& work, int x, int y)
{
    const TImageColour& right = ImageCommandState.Right;
    // With a transparent background a pixel must be both masked and black to count as empty; a
    // masked pixel of another colour still counts as content.
    if (right.Transparent())
        return work.Transparent(x, y) && (work.PixelAt(x, y) & 0xFFFFFF) == 0;
    return !work.Transparent(x, y) && work.PixelAt(x, y) == DeviceColour(right.Colour());
}

TWork ReduceWork(const TWork& work)
{
    const int w = work.Width(), h = work.Height();
    const TImageColour& background = ImageCommandState.Right;
    const uint32_t backPixel = DeviceColour(background.Colour());
    std::vector<uint8_t> content(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(work.Colour.constScanLine(y));
        const uchar* mask = work.Mask ? work.Mask->constScanLine(y) : nullptr;
        uint8_t* out = &content[size_t(y) * size_t(w)];
        for (int x = 0; x < w; ++x) {
            const bool clear = mask && mask[x];
            // This is the negation of IsBackground, written out per row; the two must be changed
            // together.
            out[x] = background.Transparent() ? !(clear && (row[x] & 0xFFFFFF) == 0) : (clear || row[x] != backPixel);
        }
    }
    const auto at = [&](int x, int y) { return content[size_t(y) * size_t(w) + size_t(x)] != 0; };
    int left = -1, top = -1;
    for (int x = 0; x < w && left < 0; ++x)
        for (int y = 0; y < h && left < 0; ++y)
            if (at(x, y))
                left = x;
    for (int y = 0; y < h && top < 0; ++y)
        for (int x = 0; x < w && top < 0; ++x)
            if (at(x, y))
                top = y;
    // No content was found, so the phase is kept at its size, apart from the limit of 255 on each
    // side. An empty phase also leaves here, as none of the loops run.
    if (left < 0) {
        if (w <= MaxPhaseSide && h <= MaxPhaseSide)
            return work;
        return CropWork(work, 0, 0, std::min(w, MaxPhaseSide) - 1, std::min(h, MaxPhaseSide) - 1);
    }
    // Content beyond 255 columns or rows is lost: in a phase 400 wide with content in columns 10
    // to 300, rightEnd is 265 and the result ends at column 264.
    const int rightEnd = std::min(w, left + MaxPhaseSide);
    const int bottomEnd = std::min(h, top + MaxPhaseSide);
    int right = left, bottom = top;
    for (int y = top; y < bottomEnd; ++y)
        for (int x = left; x < rightEnd; ++x)
            if (at(x, y)) {
                right = std::max(right, x);
                bottom = std::max(bottom, y);
            }
    if (left == 0 && top == 0 && right == w - 1 && bottom == h - 1)
        return work;
    return CropWork(work, left, top, right, bottom);
}

}  // namespace kestrando

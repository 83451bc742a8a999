#include "graphics/images/image_work.h"

#include <algorithm>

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
    work.Colour = colour->convertToFormat(QImage::Format_RGB32);
    if (const QImage* mask = GraphicsObjects().Bitmap(phase.Mask); mask && mask->size() == colour->size())
        work.Mask = *mask;
    work.HotX = phase.HotX;
    work.HotY = phase.HotY;
    return work;
}

bool StoreWork(const TWork& work, TPhaseData& phase)
{
    phase = {0, 0, work.HotX, work.HotY, 0, 0};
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

TWork CropWork(const TWork& work, int x0, int y0, int x1, int y1)
{
    TWork result = FilledWork(x1 - x0 + 1, y1 - y0 + 1, work.Mask.has_value());
    for (int y = std::max(y0, 0); y <= std::min(y1, work.Height() - 1); ++y)
        for (int x = std::max(x0, 0); x <= std::min(x1, work.Width() - 1); ++x) {
            result.Pixel(x - x0, y - y0) = work.PixelAt(x, y);
            if (result.Mask)
                result.SetTransparent(x - x0, y - y0, work.Transparent(x, y));
        }
    result.HotX = work.HotX - x0;
    result.HotY = work.HotY - y0;
    return result;
}

bool IsBackground(const TWork& work, int x, int y)
{
    const TImageColour& right = ImageCommandState.Right;
    if (right.Transparent())
        return work.Transparent(x, y) && (work.PixelAt(x, y) & 0xFFFFFF) == 0;
    return !work.Transparent(x, y) && work.PixelAt(x, y) == DeviceColour(right.Colour());
}

TWork ReduceWork(const TWork& work)
{
    int left = -1, top = -1;
    for (int x = 0; x < work.Width() && left < 0; ++x)
        for (int y = 0; y < work.Height(); ++y)
            if (!IsBackground(work, x, y)) {
                left = x;
                break;
            }
    for (int y = 0; y < work.Height() && top < 0; ++y)
        for (int x = 0; x < work.Width(); ++x)
            if (!IsBackground(work, x, y)) {
                top = y;
                break;
            }
    if (left < 0) {
        if (work.Width() <= MaxPhaseSide && work.Height() <= MaxPhaseSide)
            return work;
        return CropWork(work, 0, 0, std::min(work.Width(), MaxPhaseSide) - 1,
                        std::min(work.Height(), MaxPhaseSide) - 1);
    }
    const int rightEnd = std::min(work.Width(), left + MaxPhaseSide);
    const int bottomEnd = std::min(work.Height(), top + MaxPhaseSide);
    int right = left, bottom = top;
    for (int y = top; y < bottomEnd; ++y)
        for (int x = left; x < rightEnd; ++x)
            if (!IsBackground(work, x, y)) {
                right = std::max(right, x);
                bottom = std::max(bottom, y);
            }
    if (left == 0 && top == 0 && right == work.Width() - 1 && bottom == work.Height() - 1)
        return work;
    return CropWork(work, left, top, right, bottom);
}

}  // namespace kestrando

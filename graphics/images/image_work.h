#pragma once

// The working phase of the image commands and the steps they share: fresh
// copies, filling with the background, cropping or extending, reducing to
// the content. Colour pixels are device pixels (0xFFRRGGBB); mask pixels 255
// where the phase is transparent, 0 where it shows.

#include <QImage>

#include <optional>

#include "graphics/images/image_commands.h"
#include "graphics/images/image_values.h"

namespace kestrando {

struct TWork {
    QImage Colour;  // null: an empty phase
    std::optional<QImage> Mask;
    int HotX = 0;
    int HotY = 0;

    bool IsEmpty() const { return Colour.isNull(); }
    int Width() const { return Colour.width(); }
    int Height() const { return Colour.height(); }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < Width() && y < Height(); }

    uint32_t& Pixel(int x, int y) { return reinterpret_cast<uint32_t*>(Colour.scanLine(y))[x]; }
    uint32_t PixelAt(int x, int y) const
    {
        return reinterpret_cast<const uint32_t*>(Colour.constBits() + size_t(y) * size_t(Colour.bytesPerLine()))[x];
    }
    bool Transparent(int x, int y) const
    {
        return Mask && Mask->constBits()[size_t(y) * size_t(Mask->bytesPerLine()) + size_t(x)] != 0;
    }
    void SetTransparent(int x, int y, bool transparent) { Mask->scanLine(y)[x] = transparent ? 0xFF : 0; }
};

uint32_t DeviceColour(TColourValue rgb);

// A work phase of the bitmaps (copied on write); empty for no colour bitmap.
TWork WorkOf(const TPhaseData& phase);
// New bitmaps for the work phase; false when one cannot be made (none kept).
bool StoreWork(const TWork& work, TPhaseData& phase);

// A new phase of the size filled with the right colour, with a mask when the
// right colour is transparent or withMask is set.
TWork FilledWork(int width, int height, bool withMask);
// An all-opaque mask when the phase has none.
void EnsureMask(TWork& work);
// The phase cut or extended to (x0, y0)-(x1, y1), inclusive.
TWork CropWork(const TWork& work, int x0, int y0, int x1, int y1);
// True for a pixel that counts as empty.
bool IsBackground(const TWork& work, int x, int y);
// The phase cut to its content, at most 255 x 255 from its first content
// column and row.
TWork ReduceWork(const TWork& work);

}  // namespace kestrando

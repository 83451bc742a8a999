// Bit-block transfers between raster targets with the raster operations.
#include "platform/draw_context.h"

#include <algorithm>
#include <cstring>

#include "platform/raster_target.h"

namespace kestrando {

namespace {

// n colour pixels, each made opaque; four at a time so that the compiler moves them as one vector.
void CopyOpaque(const uint32_t* from, uint32_t* into, int n)
{
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        uint32_t block[4];
        std::memcpy(block, from + i, sizeof block);
        for (uint32_t& p : block)
            p |= 0xFF000000u;
        std::memcpy(into + i, block, sizeof block);
    }
    // The last one to three pixels: with n = 10 the loop above moves 0 to 7 and this one 8 and 9.
    for (; i < n; ++i)
        into[i] = from[i] | 0xFF000000u;
}

// The block's rows of a colour destination: each source pixel (a mono one gives zero or one)
// combined with the destination pixel, then made opaque.
template <bool FromMono, class Combine>
void CombineRows(QImage& destination, const TRect& block, const QImage& source, int dx, int dy, uint32_t zero,
                 uint32_t one, Combine combine)
{
    // The base pointers are taken once, before the loops: bits() detaches a QImage that shares its
    // pixels, and doing so per row would repeat that check.
    const uchar* from = source.constBits();
    uchar* to = destination.bits();
    const auto fromStride = size_t(source.bytesPerLine()), toStride = size_t(destination.bytesPerLine());
    for (int row = block.Top; row < block.Bottom; ++row) {
        // dx and dy lead from a destination position to its source position. With x = 10 and sx =
        // 3, dx is -7, so column 12 reads source column 5. The sums are never negative because the
        // caller has cut the block to the source.
        const uchar* line = from + size_t(row + dy) * fromStride;
        auto* into = reinterpret_cast<uint32_t*>(to + size_t(row) * toStride);
        for (int col = block.Left; col < block.Right; ++col) {
            uint32_t s;
            if constexpr (FromMono)
                s = line[col + dx] != 0 ? one : zero;
            else
                s = reinterpret_cast<const uint32_t*>(line)[col + dx];
            // The top byte must be set again after combining: Xor of two opaque pixels gives 0xFF
            // ^ 0xFF = 0 there.
            into[col] = combine(into[col], s) | 0xFF000000u;
        }
    }
}

// Each operation passes its own lambda type and so gets its own CombineRows loop, in which the
// operation can be inlined instead of being switched on for each pixel.
template <bool FromMono>
void BlitIntoColour(QImage& destination, const TRect& block, const QImage& source, int dx, int dy, TBlitOp op,
                    uint32_t zero, uint32_t one)
{
    switch (op) {
    case TBlitOp::Copy:
        CombineRows<FromMono>(destination, block, source, dx, dy, zero, one, [](uint32_t, uint32_t s) { return s; });
        return;
    case TBlitOp::And:
        CombineRows<FromMono>(destination, block, source, dx, dy, zero, one,
                              [](uint32_t d, uint32_t s) { return d & s; });
        return;
    case TBlitOp::Or:
        CombineRows<FromMono>(destination, block, source, dx, dy, zero, one,
                              [](uint32_t d, uint32_t s) { return d | s; });
        return;
    case TBlitOp::Xor:
        CombineRows<FromMono>(destination, block, source, dx, dy, zero, one,
                              [](uint32_t d, uint32_t s) { return d ^ s; });
        return;
    }
}

}  // namespace

// Works in image pixels, not in a context's logical coordinates. After clipping, a colour
// destination with a different source image is written through raw row pointers; a mono
// destination, or an image copied onto itself, takes the pixel-by-pixel loop at the end.
void BlitImage(QImage& destination, const TRect& clip, int x, int y, int width, int height, const QImage& source,
               int sx, int sy, TBlitOp op, const TBlitColours& colours)
{
    TPixelTarget to(destination, clip);
    // Cut the block to the destination clip and the source image.
    const TRect sourceBounds{0, 0, source.width(), source.height()};
    // The source bounds are shifted into destination coordinates. With x = 10, sx = 4 and a source
    // 20 wide they span 6 to 26, so a block from 10 to 40 is cut to 10 to 26. This keeps all later
    // reads inside the source. A negative width or height counts as 0.
    const TRect block = TRect{x, y, x + std::max(width, 0), y + std::max(height, 0)}.Intersected(to.Clip()).Intersected(
        sourceBounds.Shifted(x - sx, y - sy));
    if (block.IsEmpty())
        return;
    const bool fromMono = IsMonoBitmap(source);
    // These stand in for the two values of a mono source when the destination is colour; a colour
    // source does not use them.
    const uint32_t zero = to.DevicePixel(colours.MonoZero), one = to.DevicePixel(colours.MonoOne);
    // Into colour from another image: row by row with the operation chosen once.
    if (!to.IsMono() && &source != &destination) {
        const int dx = sx - x, dy = sy - y;
        // A plain colour copy needs no destination pixel, so it skips CombineRows and moves whole
        // rows.
        if (op == TBlitOp::Copy && !fromMono) {
            const uchar* from = source.constBits();
            uchar* into = destination.bits();
            const auto fromStride = size_t(source.bytesPerLine()), intoStride = size_t(destination.bytesPerLine());
            for (int row = block.Top; row < block.Bottom; ++row)
                CopyOpaque(reinterpret_cast<const uint32_t*>(from + size_t(row + dy) * fromStride) + (block.Left + dx),
                           reinterpret_cast<uint32_t*>(into + size_t(row) * intoStride) + block.Left, block.Width());
        } else if (fromMono) {
            BlitIntoColour<true>(destination, block, source, dx, dy, op, zero, one);
        } else {
            BlitIntoColour<false>(destination, block, source, dx, dy, op, zero, one);
        }
        return;
    }
    // From colour to mono, a pixel equal to this background becomes white (0xFF) and any other
    // becomes 0. Both sides are masked to 24 bits so that the top byte cannot spoil the match.
    const uint32_t sourceBack = DevicePixelOf(colours.SourceBackground, false) & 0xFFFFFF;

    for (int row = block.Top; row < block.Bottom; ++row) {
        const uchar* line = source.constScanLine(row - y + sy);
        for (int col = block.Left; col < block.Right; ++col) {
            const int from = col - x + sx;
            uint32_t s;
            if (fromMono) {
                const bool white = line[from] != 0;
                s = to.IsMono() ? (white ? 0xFF : 0) : (white ? one : zero);
            } else {
                const uint32_t p = reinterpret_cast<const uint32_t*>(line)[from];
                s = to.IsMono() ? ((p & 0xFFFFFF) == sourceBack ? 0xFF : 0) : p;
            }
            const uint32_t d = to.Get(col, row);
            uint32_t result = s;
            switch (op) {
            case TBlitOp::Copy:
                break;
            case TBlitOp::And:
                result = d & s;
                break;
            case TBlitOp::Or:
                result = d | s;
                break;
            case TBlitOp::Xor:
                result = d ^ s;
                break;
            }
            if (!to.IsMono())
                result |= 0xFF000000u;
            // The raster operation is already worked into result, so it is stored with TMix::Copy;
            // another mix would apply the destination a second time.
            to.Put(col, row, result, TMix::Copy);
        }
    }
}

void BitBlt(TDrawContext& destination, int x, int y, int width, int height, const TDrawContext& source, int sx, int sy,
            TBlitOp op)
{
    if (!destination.Target() || !source.Target())
        return;
    // A mono source takes the destination's text colour for zeros and its background for ones,
    // while a colour source going to mono is compared with the source's own background.
    const TBlitColours colours{destination.TextColour(), destination.BackgroundColour(), source.BackgroundColour()};
    // Subtracting each context's origin turns its coordinates into image pixels: x = 50 with an
    // origin of 20 is column 30. The clip is passed unshifted because it is already in device
    // pixels.
    BlitImage(*destination.Target(), destination.DeviceClip(), x - destination.Origin().X, y - destination.Origin().Y,
              width, height, *source.Target(), sx - source.Origin().X, sy - source.Origin().Y, op, colours);
}

}  // namespace kestrando

/*
 * Fits preview sizes and resamples pictures by copying whole source pixels, so no blended colours
 * arise and palette indices stay valid.
 */
#include "platform/nearest_stretch.h"

#include <algorithm>
#include <cstring>

namespace kestrando {

void FitPreviewSize(int& width, int& height, int limit)
{
    const int side = std::max(width, height);
    if (side <= limit || limit <= 0)
        return;
    // A 200 x 50 picture with limit 64 becomes 64 x 16.
    width = width * limit / side;
    height = height * limit / side;
}

QImage StretchNearest(const QImage& source, int width, int height)
{
    if (source.isNull() || width <= 0 || height <= 0)
        return {};
    QImage target(width, height, source.format());
    if (target.isNull())
        return {};
    target.setColorTable(source.colorTable());
    const int depth = source.depth();
    const auto bytes = size_t(depth / 8);
    for (int y = 0; y < height; ++y) {
        const int sy = int(int64_t(y) * source.height() / height);
        const uchar* from = source.constScanLine(sy);
        uchar* to = target.scanLine(y);
        for (int x = 0; x < width; ++x) {
            // Widening 3 pixels to 5 takes source columns 0, 0, 1, 1, 2. The product is formed in
            // 64 bits, and x < width keeps sx below the source width.
            const int sx = int(int64_t(x) * source.width() / width);
            if (depth < 8)
                target.setPixel(x, y, uint(source.pixelIndex(sx, sy)));
            else
                std::memcpy(to + size_t(x) * bytes, from + size_t(sx) * bytes, bytes);
        }
    }
    return target;
}

}  // namespace kestrando

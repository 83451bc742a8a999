/*
 * Creates the colour and mono images, converts colours to and from their pixel values and writes
 * horizontal runs. The image format decides everything: TPixelTarget reads it once through
 * IsMonoBitmap and then uses one-byte or four-byte pixels accordingly. The target only borrows the
 * image's bits, so the image must outlive it and must not be reallocated or detached meanwhile.
 */
#include "platform/raster_target.h"

#include <algorithm>

namespace kestrando {

namespace {

// 96 dots per inch.
constexpr int DotsPerMetre = 3780;

QImage NewBitmap(int width, int height, QImage::Format format, uint32_t fill)
{
    QImage image(std::max(width, 0), std::max(height, 0), format);
    // QImage is null for a zero size as well as after a failed allocation; only the failure leaves
    // here.
    if (image.isNull() && width > 0 && height > 0)
        return image;
    image.setDotsPerMeterX(DotsPerMetre);
    image.setDotsPerMeterY(DotsPerMetre);
    image.fill(fill);
    return image;
}

}  // namespace

TRect TRect::Intersected(const TRect& o) const
{
    // Disjoint rectangles can leave Left beyond Right, say 10 and 5, so an empty result is
    // replaced by a default TRect.
    TRect r{std::max(Left, o.Left), std::max(Top, o.Top), std::min(Right, o.Right), std::min(Bottom, o.Bottom)};
    if (r.IsEmpty())
        return {};
    return r;
}

const std::array<std::array<uint8_t, 8>, 6> HatchPatterns = {{
    {0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
    {0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80},
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},
    {0xFF, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80},
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},
}};

QImage NewColourBitmap(int width, int height) { return NewBitmap(width, height, QImage::Format_RGB32, 0xFF000000u); }

QImage NewMonoBitmap(int width, int height) { return NewBitmap(width, height, QImage::Format_Grayscale8, 0); }

bool IsMonoBitmap(const QImage& image) { return image.format() == QImage::Format_Grayscale8; }

uint32_t DevicePixelOf(TColourValue colour, bool mono)
{
    const TColourValue rgb = ColourToRgb(colour);
    // White from an average of 128 upwards: grey 128 sums to 384 and gives 0xFF, grey 127 sums to
    // 381 and gives 0, as does pure red with 255.
    if (mono)
        return unsigned(RedOf(rgb)) + GreenOf(rgb) + BlueOf(rgb) >= 384 ? 0xFF : 0;
    return 0xFF000000u | uint32_t(RedOf(rgb)) << 16 | uint32_t(GreenOf(rgb)) << 8 | BlueOf(rgb);
}

TColourValue ColourOfDevicePixel(uint32_t pixel, bool mono)
{
    if (mono)
        return pixel ? Rgb(255, 255, 255) : 0;
    return Rgb(uint8_t(pixel >> 16), uint8_t(pixel >> 8), uint8_t(pixel));
}

TPixelTarget::TPixelTarget(QImage& image, const TRect& clip)
    : FBits(image.bits()), FStride(size_t(image.bytesPerLine())), FMono(IsMonoBitmap(image)),
      FClip(clip.Intersected({0, 0, image.width(), image.height()}))
{
}

void TPixelTarget::PutSpan(int y, int x0, int x1, uint32_t pixel, TMix mix)
{
    if (y < FClip.Top || y >= FClip.Bottom)
        return;
    // The pointer arithmetic below has no checks of its own and relies on this cut, FClip lying
    // inside the image.
    x0 = std::max(x0, FClip.Left);
    x1 = std::min(x1, FClip.Right);
    if (x0 >= x1)
        return;
    if (FMono) {
        uint8_t* p = FBits + size_t(y) * FStride;
        if (mix == TMix::Copy)
            std::fill(p + x0, p + x1, uint8_t(pixel));
        else
            for (int x = x0; x < x1; ++x)
                p[x] ^= uint8_t(pixel);
    } else {
        uint32_t* p = reinterpret_cast<uint32_t*>(FBits + size_t(y) * FStride);
        // The XOR leaves the top byte alone, so it stays 0xFF: 0xFF00FF00 with 0xFFFFFFFF becomes
        // 0xFFFF00FF. Drawing the same run twice restores the row.
        if (mix == TMix::Copy)
            std::fill(p + x0, p + x1, pixel);
        else
            for (int x = x0; x < x1; ++x)
                p[x] ^= pixel & 0xFFFFFF;
    }
}

}  // namespace kestrando

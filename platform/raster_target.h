#pragma once

// Pixel writes on a colour or mono image inside a device clip rectangle.
// Colour images are QImage::Format_RGB32; mono images are
// QImage::Format_Grayscale8 holding only 0 (black) and 255 (white).

#include <QImage>

#include <cstdint>

#include "platform/draw_types.h"

namespace kestrando {

QImage NewColourBitmap(int width, int height);
QImage NewMonoBitmap(int width, int height);
bool IsMonoBitmap(const QImage& image);

// A device pixel: 0xFFRRGGBB on colour images, 0 or 0xFF on mono ones.
uint32_t DevicePixelOf(TColourValue colour, bool mono);
TColourValue ColourOfDevicePixel(uint32_t pixel, bool mono);

class TPixelTarget {
public:
    // clip is cut to the image.
    TPixelTarget(QImage& image, const TRect& clip);

    const TRect& Clip() const { return FClip; }
    bool IsMono() const { return FMono; }
    uint32_t DevicePixel(TColourValue colour) const { return DevicePixelOf(colour, FMono); }

    uint32_t Get(int x, int y) const
    {
        return FMono ? FBits[size_t(y) * FStride + size_t(x)]
                     : reinterpret_cast<const uint32_t*>(FBits + size_t(y) * FStride)[x];
    }

    // Inside the clip only.
    void Put(int x, int y, uint32_t pixel, TMix mix)
    {
        if (FMono) {
            uint8_t& p = FBits[size_t(y) * FStride + size_t(x)];
            p = mix == TMix::Copy ? uint8_t(pixel) : uint8_t(p ^ pixel);
        } else {
            uint32_t& p = reinterpret_cast<uint32_t*>(FBits + size_t(y) * FStride)[x];
            p = mix == TMix::Copy ? pixel : (p ^ (pixel & 0xFFFFFF));
        }
    }

    void PutClipped(int x, int y, uint32_t pixel, TMix mix)
    {
        if (FClip.Contains(x, y))
            Put(x, y, pixel, mix);
    }

    // Columns [x0, x1) of row y, cut to the clip.
    void PutSpan(int y, int x0, int x1, uint32_t pixel, TMix mix);

private:
    uint8_t* FBits;
    size_t FStride;
    bool FMono;
    TRect FClip;
};

}  // namespace kestrando

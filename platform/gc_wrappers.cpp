/*
 * Runs creations of graphics objects as lambdas that give 0 on failure, so that CollectAndRetry
 * can repeat them after a garbage collection. Bitmap data is checked against the budget before
 * pixels are allocated, then unpacked and handed to the shared object table, which owns the
 * result. GdiRetryFlag is common to these calls and GcSetDIBits, so the outcome of one decides
 * whether the next may collect. Fonts go to the table directly, without that retry.
 */
#include "platform/gc_wrappers.h"

#include <vector>

#include "platform/heap_hooks.h"
#include "platform/raster_target.h"

namespace kestrando {

uint8_t GdiRetryFlag = 1;

namespace {

// The flag ends at 0 after a collection even when the second try succeeds, so a run of failures
// costs one collection: the next creation to fail at once gives 0 without collecting, until some
// first try succeeds. create may run twice, so it must not use up what it captures; the lambdas
// below build their images afresh on each run.
template <class Create> THandle CollectAndRetry(Create&& create)
{
    THandle result = create();
    if (result == 0 && GdiRetryFlag == 1) {
        PlatformHooks.CollectGarbage();
        result = create();
        GdiRetryFlag = 0;
        return result;
    }
    GdiRetryFlag = result != 0 ? 1 : 0;
    return result;
}

bool MonoFormat(unsigned planes, unsigned bitsPerPixel) { return planes * bitsPerPixel == 1; }

// Both dimensions must already be positive, as a negative one would wrap to a huge count. 100 x 50
// pixels count 5000 bytes mono and 20000 in colour.
size_t BitmapBytes(int width, int height, bool mono) { return size_t(width) * size_t(height) * (mono ? 1 : 4); }

// A bitmap from raw rows, or a null image when the format is not one we read
// or the budget cannot hold it.
QImage BitmapFromBits(int width, int height, unsigned planes, unsigned bitsPerPixel, const void* bits)
{
    const bool mono = MonoFormat(planes, bitsPerPixel);
    // The sizes are known to be positive before BitmapBytes sees them, and the budget is asked
    // before any pixels are allocated. Callers turn the null image into handle 0.
    if (width <= 0 || height <= 0 || (!mono && planes * bitsPerPixel != 32) ||
        !GraphicsObjects().CanHold(BitmapBytes(width, height, mono)))
        return {};
    QImage image = mono ? NewMonoBitmap(width, height) : NewColourBitmap(width, height);
    if (image.isNull() || !bits)
        return image;
    const auto* data = static_cast<const uint8_t*>(bits);
    // Width 17 in mono gives (17 + 15) / 16 * 2 = 4 bytes a row. The buffer must hold height *
    // stride bytes; its length is not known here.
    const size_t stride = mono ? size_t((width + 15) / 16) * 2 : size_t(width) * 4;
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = data + size_t(y) * stride;
        if (mono) {
            uchar* to = image.scanLine(y);
            // Each source bit widens to a whole byte: pixel 10 is tested in byte 1 with the mask
            // 0x80 >> 2 = 0x20.
            for (int x = 0; x < width; ++x)
                to[x] = (row[x / 8] & (0x80 >> (x % 8))) ? 0xFF : 0;
        } else {
            auto* to = reinterpret_cast<uint32_t*>(image.scanLine(y));
            // The spare byte is dropped and alpha set to full: the hex bytes 10 20 30 00 become
            // 0xFF302010.
            for (int x = 0; x < width; ++x)
                to[x] = 0xFF000000u | uint32_t(row[4 * x + 2]) << 16 | uint32_t(row[4 * x + 1]) << 8 | row[4 * x];
        }
    }
    return image;
}

}  // namespace

THandle GcCreateCompatibleBitmap(const TDrawContext* dc, int width, int height)
{
    const bool mono = dc && dc->Target() && IsMonoBitmap(*dc->Target());
    return CollectAndRetry([&]() -> THandle {
        if (width <= 0 || height <= 0 || !GraphicsObjects().CanHold(BitmapBytes(width, height, mono)))
            return 0;
        return GraphicsObjects().CreateBitmap(mono ? NewMonoBitmap(width, height) : NewColourBitmap(width, height));
    });
}

THandle GcCreateBitmap(int width, int height, unsigned planes, unsigned bitsPerPixel, const void* bits)
{
    return CollectAndRetry(
        [&] { return GraphicsObjects().CreateBitmap(BitmapFromBits(width, height, planes, bitsPerPixel, bits)); });
}

THandle GcCreateDIBitmap(const QImage& pixels)
{
    return CollectAndRetry([&]() -> THandle {
        // Counted at four bytes a pixel whatever the format of pixels, since the stored copy is
        // 32-bit.
        if (pixels.isNull() || !GraphicsObjects().CanHold(BitmapBytes(pixels.width(), pixels.height(), false)))
            return 0;
        QImage image = pixels.convertToFormat(QImage::Format_RGB32);
        // The resolution that pixels carried gives way to that of the bitmaps NewColourBitmap
        // makes.
        image.setDotsPerMeterX(NewColourBitmap(1, 1).dotsPerMeterX());
        image.setDotsPerMeterY(NewColourBitmap(1, 1).dotsPerMeterY());
        return GraphicsObjects().CreateBitmap(std::move(image));
    });
}

int GcSetDIBits(THandle bitmap, const QImage& pixels)
{
    const int rows = [&] {
        QImage* target = GraphicsObjects().Bitmap(bitmap);
        if (!target || pixels.isNull())
            return 0;
        BlitImage(*target, {0, 0, target->width(), target->height()}, 0, 0, pixels.width(), pixels.height(),
                  pixels.convertToFormat(QImage::Format_RGB32), 0, 0, TBlitOp::Copy, TBlitColours{});
        // The clip cuts rows below the bitmap's bottom, so 10 rows into a bitmap 6 high count as
        // 6.
        return std::min(pixels.height(), target->height());
    }();
    // Nothing is collected here, yet a result of 0 clears the flag, so a creation that fails next
    // will not collect either.
    GdiRetryFlag = rows != 0 ? 1 : 0;
    return rows;
}

THandle GcCreateCompatibleDC(const TDrawContext* dc)
{
    (void)dc;
    return CollectAndRetry([] { return GraphicsObjects().CreateContext(); });
}

THandle GcCreatePen(TPenStyle style, int width, TColourValue colour)
{
    return CollectAndRetry([&] { return GraphicsObjects().CreatePen(TPen{style, width, colour}); });
}

THandle GcCreateSolidBrush(TColourValue colour)
{
    return CollectAndRetry([&] {
        return GraphicsObjects().CreateBrush(TBrush{TBrushKind::Solid, colour, THatchStyle::Horizontal});
    });
}

THandle GcCreateHatchBrush(THatchStyle style, TColourValue colour)
{
    return CollectAndRetry([&] { return GraphicsObjects().CreateBrush(TBrush{TBrushKind::Hatch, colour, style}); });
}

THandle GcCreatePalette(std::span<const TPaletteEntry> entries)
{
    return CollectAndRetry(
        [&] { return GraphicsObjects().CreatePalette(std::vector<TPaletteEntry>(entries.begin(), entries.end())); });
}

THandle GcCreateCursor(int hotX, int hotY, int width, int height, const void* andPlane, const void* xorPlane)
{
    return CollectAndRetry([&]() -> THandle {
        TCursorShape shape{hotX, hotY, BitmapFromBits(width, height, 1, 1, andPlane),
                           BitmapFromBits(width, height, 1, 1, xorPlane)};
        // When one plane fails, the other is freed with shape and no handle is taken.
        if (shape.AndPlane.isNull() || shape.XorPlane.isNull())
            return 0;
        return GraphicsObjects().CreateCursor(std::move(shape));
    });
}

THandle GcCreateIcon(int width, int height, unsigned planes, unsigned bitsPerPixel, const void* andPlane,
                     const void* xorPlane)
{
    return CollectAndRetry([&]() -> THandle {
        TCursorShape shape{0, 0, BitmapFromBits(width, height, 1, 1, andPlane),
                           BitmapFromBits(width, height, planes, bitsPerPixel, xorPlane)};
        if (shape.AndPlane.isNull() || shape.XorPlane.isNull())
            return 0;
        return GraphicsObjects().CreateIcon(std::move(shape));
    });
}

THandle CreateFontCharset(const TLogFont& request)
{
    TGraphicsObjects& objects = GraphicsObjects();
    const THandle font = objects.CreateFont(TFont(request));
    // Font gives null for handle 0, so a failed creation also reaches the fallback, where deleting
    // handle 0 does nothing.
    const TFont* made = objects.Font(font);
    if (made && (made->CharSet() == request.CharSet || request.CharSet == DefaultCharset))
        return font;
    // Gives back the first font's handle and cost before the second is made; made must not be used
    // after this.
    objects.Delete(font);
    TLogFont fallback = request;
    fallback.CharSet = DefaultCharset;
    return objects.CreateFont(TFont(fallback));
}

bool GdiResourcesLow()
{
    constexpr unsigned LowPercent = 5;
    // FreePercent rounds down, so 5.9 percent free reads as 5 and counts as low. The collection
    // runs only in that case, and the figure is then read again.
    if (GraphicsObjects().FreePercent() > LowPercent)
        return false;
    PlatformHooks.CollectGarbage();
    return GraphicsObjects().FreePercent() <= LowPercent;
}

}  // namespace kestrando

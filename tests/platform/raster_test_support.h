/*
 * Colours enter an image through DevicePixelOf and come back through ColourOfDevicePixel, so tests
 * compare TColourValue numbers rather than raw pixels.
 */
#pragma once

// Shared pieces of the raster tests: a Qt application for fonts, images
// filled with one colour, and the pixels in which two images differ.

#include "tests/support/test_application.h"

#include <QImage>

#include <set>
#include <utility>

#include "platform/draw_context.h"
#include "platform/raster_target.h"

namespace kestrando {

using TPixelSet = std::set<std::pair<int, int>>;

inline void EnsureGuiApplication() { test_support::EnsureTestApplication(); }

inline QImage FilledImage(int width, int height, TColourValue colour)
{
    QImage image = NewColourBitmap(width, height);
    image.fill(DevicePixelOf(colour, false));
    return image;
}

inline TColourValue PixelAt(const QImage& image, int x, int y)
{
    // A mono bitmap is read as one byte per pixel, so x indexes the scan line directly.
    if (IsMonoBitmap(image))
        return ColourOfDevicePixel(image.constScanLine(y)[x], true);
    return ColourOfDevicePixel(image.pixel(x, y), false);
}

// The loops follow the size of after, so before must be at least as large.
inline TPixelSet ChangedPixels(const QImage& before, const QImage& after)
{
    TPixelSet changed;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x)
            if (before.pixel(x, y) != after.pixel(x, y))
                changed.insert({x, y});
    return changed;
}

// Matches the exact colour; a blended shade is not found.
inline TPixelSet PixelsOfColour(const QImage& image, TColourValue colour)
{
    TPixelSet found;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (PixelAt(image, x, y) == colour)
                found.insert({x, y});
    return found;
}

class RasterTest : public ::testing::Test {
protected:
    // Runs before each test, so a test that needs fonts also works when run alone.
    void SetUp() override { EnsureGuiApplication(); }
};

}  // namespace kestrando

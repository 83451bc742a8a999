/*
 * Checks the size calculation for previews and the stretching of pictures by nearest pixel, for
 * colour and mono images. Columns supplies a small source whose pixel values reveal where they
 * came from.
 */
#include <gtest/gtest.h>

#include "platform/nearest_stretch.h"
#include "platform/raster_target.h"

namespace kestrando {

namespace {

TEST(NearestStretch, FitsTheLargerSideToTheLimit)
{
    struct TCase {
        int width, height, limit, fittedWidth, fittedHeight;
    };
    // The larger side shrinks to the limit and the other follows in whole numbers: 99 * 64 / 100
    // gives 63, and 1 * 64 / 255 gives 0, so a side can vanish. Pictures within the limit are not
    // enlarged.
    constexpr TCase Cases[] = {
        {128, 32, 64, 64, 16}, {32, 128, 64, 16, 64}, {64, 64, 64, 64, 64},
        {10, 5, 64, 10, 5},    {255, 1, 64, 64, 0},   {100, 99, 64, 64, 63},
    };
    for (const TCase& c : Cases) {
        int w = c.width, h = c.height;
        FitPreviewSize(w, h, c.limit);
        EXPECT_EQ(w, c.fittedWidth) << c.width << 'x' << c.height;
        EXPECT_EQ(h, c.fittedHeight) << c.width << 'x' << c.height;
    }
}

// Column x of a 4 x 2 picture holds x * 10 in the top row and 200 + x in the bottom one.
QImage Columns(bool mono)
{
    QImage image = mono ? NewMonoBitmap(4, 2) : NewColourBitmap(4, 2);
    for (int x = 0; x < 4; ++x) {
        // A mono pixel is a whole byte, 0 or 0xFF. The mono top row alternates between them and
        // the bottom row is all 0xFF.
        const uint32_t top = mono ? (x % 2 ? 0xFF : 0) : DevicePixelOf(Rgb(uint8_t(x * 10), 0, 0), false);
        const uint32_t bottom = mono ? 0xFF : DevicePixelOf(Rgb(uint8_t(200 + x), 0, 0), false);
        if (mono) {
            image.scanLine(0)[x] = uint8_t(top);
            image.scanLine(1)[x] = uint8_t(bottom);
        } else {
            reinterpret_cast<uint32_t*>(image.scanLine(0))[x] = top;
            reinterpret_cast<uint32_t*>(image.scanLine(1))[x] = bottom;
        }
    }
    return image;
}

TEST(NearestStretch, EachPixelTakesTheSourcePixelItFallsOn)
{
    const QImage colour = StretchNearest(Columns(false), 2, 4);
    ASSERT_EQ(colour.size(), QSize(2, 4));
    EXPECT_EQ(colour.format(), Columns(false).format());
    // Target column 1 falls on source column 1 * 4 / 2 = 2, hence 20 and 202; each source row
    // appears twice.
    const int expected[4][2] = {{0, 20}, {0, 20}, {200, 202}, {200, 202}};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 2; ++x)
            EXPECT_EQ(qRed(colour.pixel(x, y)), expected[y][x]) << x << ',' << y;

    const QImage mono = StretchNearest(Columns(true), 8, 1);
    ASSERT_TRUE(IsMonoBitmap(mono));
    // Each source column appears twice. The zeros prove that the single row comes from the top of
    // the source, since the bottom has none.
    const uint8_t row[8] = {0, 0, 0xFF, 0xFF, 0, 0, 0xFF, 0xFF};
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(mono.constScanLine(0)[x], row[x]) << x;
}

TEST(NearestStretch, AnEmptySizeOrPictureGivesNothing)
{
    EXPECT_TRUE(StretchNearest(Columns(false), 0, 3).isNull());
    EXPECT_TRUE(StretchNearest(QImage(), 3, 3).isNull());
}

}  // namespace

}  // namespace kestrando

/*
 * Checks block copies between images, both through BitBlt on draw contexts and directly through
 * BlitImage. The tests cover the four operations, conversion between mono and colour, clipping,
 * source edges and origins. The larger ones work out the expected value of each destination pixel
 * with simple arithmetic and compare the raw 32-bit values. This catches pixels changed outside
 * the block as well as wrong ones inside it.
 */
#include <gtest/gtest.h>

#include "platform/draw_context.h"
#include "raster_test_support.h"

namespace kestrando {

namespace {

constexpr TColourValue White = Rgb(255, 255, 255);
constexpr TColourValue Black = 0;
constexpr TColourValue Red = Rgb(255, 0, 0);
constexpr TColourValue Blue = Rgb(0, 0, 255);

// A 5 x 5 sprite: a red plus on black, with a mask white around it.
struct Sprite {
    QImage colour = NewColourBitmap(5, 5);
    QImage mask = NewMonoBitmap(5, 5);
    Sprite()
    {
        mask.fill(0xFF);
        // Each step sets one pixel of the horizontal bar and one of the vertical bar, with the
        // mask cleared exactly where the colour is red.
        for (int i = 0; i < 5; ++i)
            for (auto [x, y] : {std::pair{i, 2}, std::pair{2, i}}) {
                colour.setPixel(x, y, DevicePixelOf(Red, false));
                mask.scanLine(y)[x] = 0;
            }
    }
};

TEST_F(RasterTest, MaskedSpriteShowsItsShapeAndKeepsTheRest)
{
    const Sprite sprite;
    QImage scene = FilledImage(20, 20, Blue);
    TDrawContext dc(&scene);
    TDrawContext maskDc(const_cast<QImage*>(&sprite.mask)), colourDc(const_cast<QImage*>(&sprite.colour));
    // The order matters. And blackens the plus and keeps blue under the white mask; Xor then puts
    // red on black and leaves blue where the sprite is black. The other way round, the And would
    // wipe out the plus.
    BitBlt(dc, 7, 8, 5, 5, maskDc, 0, 0, TBlitOp::And);
    BitBlt(dc, 7, 8, 5, 5, colourDc, 0, 0, TBlitOp::Xor);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            // The sprite's centre (2, 2) lands on (7 + 2, 8 + 2) = (9, 10).
            const bool plus = (y == 10 && x >= 7 && x < 12) || (x == 9 && y >= 8 && y < 13);
            EXPECT_EQ(PixelAt(scene, x, y), plus ? Red : Blue) << x << "," << y;
        }
}

TEST_F(RasterTest, BlitsCombineAndConvertTheirPixels)
{
    struct BlitCase {
        const char* what;
        TBlitOp op;
        bool monoSource, monoDestination;
        TColourValue source, destination, expected;
    };
    // A mono 0 becomes the first colour and a mono 1 the second. In the other direction, pixels
    // equal to the third become white and the rest black.
    const TBlitColours colours{Red, Blue, Rgb(1, 2, 3)};
    const BlitCase cases[] = {
        {"copy", TBlitOp::Copy, false, false, Rgb(10, 20, 30), White, Rgb(10, 20, 30)},
        {"and", TBlitOp::And, false, false, Rgb(0x0F, 0xF0, 0xFF), Rgb(0x3C, 0x3C, 0x3C), Rgb(0x0C, 0x30, 0x3C)},
        {"or", TBlitOp::Or, false, false, Rgb(0x0F, 0xF0, 0x00), Rgb(0x30, 0x03, 0x00), Rgb(0x3F, 0xF3, 0x00)},
        {"xor", TBlitOp::Xor, false, false, Rgb(0xFF, 0x0F, 0x00), Rgb(0x0F, 0x0F, 0x0F), Rgb(0xF0, 0x00, 0x0F)},
        {"mono 0 to colour", TBlitOp::Copy, true, false, Black, White, Red},
        {"mono 1 to colour", TBlitOp::Copy, true, false, White, White, Blue},
        {"background to mono", TBlitOp::Copy, false, true, Rgb(1, 2, 3), Black, White},
        {"other colour to mono", TBlitOp::Copy, false, true, White, White, Black},
        {"mono and mono", TBlitOp::And, true, true, Black, White, Black},
    };
    for (const BlitCase& c : cases) {
        QImage source = c.monoSource ? NewMonoBitmap(3, 3) : NewColourBitmap(3, 3);
        source.fill(DevicePixelOf(c.source, c.monoSource));
        QImage destination = c.monoDestination ? NewMonoBitmap(6, 6) : NewColourBitmap(6, 6);
        destination.fill(DevicePixelOf(c.destination, c.monoDestination));
        BlitImage(destination, {0, 0, 6, 6}, 2, 2, 3, 3, source, 0, 0, c.op, colours);
        // The block covers 2 to 4 in both directions, so (3, 3) must change and (1, 1) must not.
        EXPECT_EQ(PixelAt(destination, 3, 3), c.expected) << c.what;
        EXPECT_EQ(PixelAt(destination, 1, 1), c.destination) << c.what;
    }
}

TEST_F(RasterTest, BlitsStopAtTheClipAndTheSourceEdges)
{
    QImage source = FilledImage(4, 4, Red);
    QImage destination = FilledImage(20, 20, White);
    // Source block reaches 2 pixels past the source's right and bottom.
    BlitImage(destination, {0, 0, 20, 20}, 5, 5, 6, 6, source, 0, 0, TBlitOp::Copy, {});
    EXPECT_EQ(PixelsOfColour(destination, Red).size(), 16u);
    QImage clipped = FilledImage(20, 20, White);
    // The clip's right edge is exclusive: columns 5 and 6 remain, times 4 rows, which makes 8
    // pixels.
    BlitImage(clipped, {0, 0, 7, 20}, 5, 5, 4, 4, source, 0, 0, TBlitOp::Copy, {});
    EXPECT_EQ(PixelsOfColour(clipped, Red).size(), 8u);
}

TEST_F(RasterTest, CopiesTakeEachPixelFromItsPlaceInTheSource)
{
    // Every source pixel its own colour, with the alpha byte clear: a copy makes it opaque.
    QImage source = NewColourBitmap(9, 7);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 9; ++x)
            reinterpret_cast<uint32_t*>(source.scanLine(y))[x] = uint32_t(x << 16 | y << 8 | 0x40);
    struct CopyCase {
        int x, y, width, height, sx, sy;
        TRect clip;
    };
    const CopyCase cases[] = {
        {3, 2, 9, 7, 0, 0, {0, 0, 20, 20}},
        {-2, -1, 9, 7, 0, 0, {0, 0, 20, 20}},    // starts left of and above the destination
        {4, 4, 5, 3, 3, 2, {5, 5, 8, 20}},       // a part of the source, cut by the clip
        {10, 1, 20, 20, 6, 5, {0, 0, 20, 20}},   // the source ends first
        {0, 0, 20, 20, -3, -2, {0, 0, 20, 20}},  // from before the source's corner
    };
    for (const CopyCase& c : cases) {
        QImage destination = FilledImage(20, 20, White);
        BlitImage(destination, c.clip, c.x, c.y, c.width, c.height, source, c.sx, c.sy, TBlitOp::Copy, {});
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x) {
                // Goes back from the destination to the source. In the third case (5, 5) comes
                // from (5 - 4 + 3, 5 - 4 + 2) = (4, 3). In the last case column 0 would come from
                // -3, so copying starts at column 3.
                const int fx = x - c.x + c.sx, fy = y - c.y + c.sy;
                const bool copied = c.clip.Contains(x, y) && x >= c.x && x < c.x + c.width && y >= c.y &&
                                    y < c.y + c.height && fx >= 0 && fx < 9 && fy >= 0 && fy < 7;
                const uint32_t want = copied ? 0xFF000000u | uint32_t(fx << 16 | fy << 8 | 0x40) : 0xFFFFFFFFu;
                ASSERT_EQ(reinterpret_cast<const uint32_t*>(destination.constScanLine(y))[x], want)
                    << x << "," << y << " of the copy to " << c.x << "," << c.y;
            }
    }
}

TEST_F(RasterTest, EveryOperationCombinesEachPixelWithItsPlaceInTheSource)
{
    QImage colourSource = NewColourBitmap(9, 7), monoSource = NewMonoBitmap(9, 7);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 9; ++x) {
            // The factors keep each channel below 256, at most 8 * 0x1B = 216 and 6 * 0x25 = 222,
            // so no channel carries into the next. The alpha byte stays clear.
            reinterpret_cast<uint32_t*>(colourSource.scanLine(y))[x] = uint32_t(x * 0x1B0000 | y * 0x2500 | 0x5A);
            monoSource.scanLine(y)[x] = (x + 2 * y) % 3 == 0 ? 0xFF : 0;
        }
    QImage scene = NewColourBitmap(20, 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            reinterpret_cast<uint32_t*>(scene.scanLine(y))[x] =
                0xFF000000u | uint32_t(y * 0x0C0000 | x * 0x0D00 | 0xC3);
    const TBlitColours colours{Red, Blue, White};
    // Together with the block at column 1, this tests both limits: the clip removes column 1, and
    // column 8 would need source column 9, which does not exist. Columns 2 to 7 change.
    const TRect clip{2, 1, 11, 20};
    for (const bool mono : {false, true})
        for (const TBlitOp op : {TBlitOp::Copy, TBlitOp::And, TBlitOp::Or, TBlitOp::Xor}) {
            const QImage& source = mono ? monoSource : colourSource;
            // Each run works on its own copy, so the untouched scene still supplies the old pixel
            // for the expected value.
            QImage destination = scene.copy();
            BlitImage(destination, clip, 1, 3, 8, 6, source, 2, 1, op, colours);
            for (int y = 0; y < 20; ++y)
                for (int x = 0; x < 20; ++x) {
                    const uint32_t d = reinterpret_cast<const uint32_t*>(scene.constScanLine(y))[x];
                    const int fx = x - 1 + 2, fy = y - 3 + 1;
                    uint32_t want = d;
                    if (clip.Contains(x, y) && x >= 1 && x < 9 && y >= 3 && y < 9 && fx < 9 && fy < 7) {
                        const uint32_t s = mono ? DevicePixelOf(monoSource.constScanLine(fy)[fx] ? Blue : Red, false)
                                                : reinterpret_cast<const uint32_t*>(colourSource.constScanLine(fy))[fx];
                        const uint32_t combined = op == TBlitOp::Copy  ? s
                                                  : op == TBlitOp::And ? (d & s)
                                                  : op == TBlitOp::Or  ? (d | s)
                                                                       : (d ^ s);
                        // With a clear alpha byte in the source, And would leave the pixel
                        // transparent, so the result must be made opaque whatever the operation.
                        want = combined | 0xFF000000u;
                    }
                    ASSERT_EQ(reinterpret_cast<const uint32_t*>(destination.constScanLine(y))[x], want)
                        << x << "," << y << " op " << int(op) << (mono ? " from mono" : "");
                }
        }
}

TEST_F(RasterTest, BitBltUsesTheOriginsOfBothContexts)
{
    QImage source = FilledImage(10, 10, White);
    source.setPixel(4, 6, DevicePixelOf(Red, false));
    QImage window = FilledImage(10, 10, White);
    TDrawContext from(&source), to(&window);
    // Logical (100, 200) now means the image's corner. Were the origin ignored, the block would
    // miss the 10 x 10 image altogether.
    to.SetOrigin({100, 200});
    BitBlt(to, 100, 200, 10, 10, from, 0, 0, TBlitOp::Copy);
    EXPECT_EQ(PixelAt(window, 4, 6), Red);
}

}  // namespace

}  // namespace kestrando

/*
 * New bitmaps and icons are derived from existing handles, often by a BlitImage call whose colours
 * decide the result. The usual path looks up the source image, creates a target, looks that up as
 * well and fills it; a null lookup ends the work. Ownership differs between the functions:
 * MakeMaskBitmap and ResizeBitmap consume the bitmap they are given once they succeed, while
 * MakeIconFromBitmaps, CopyBitmapWithPalettes and MakeButtonFaces leave theirs to the caller.
 */
#include "platform/bitmap_operations.h"

#include <algorithm>
#include <vector>

#include "platform/bitmap_files.h"
#include "platform/gc_wrappers.h"
#include "platform/graphics_objects.h"
#include "platform/raster_target.h"

namespace kestrando {

namespace {

constexpr TColourValue White = Rgb(255, 255, 255);
constexpr TColourValue LightGrey = Rgb(192, 192, 192);
constexpr TColourValue DarkGrey = Rgb(128, 128, 128);

// Mono rows padded to 16 bits, the high bit first, 1 white.
std::vector<uint8_t> MonoRows(const QImage& image)
{
    // Rounded up to whole 16-bit words: width 16 gives 31 / 16 = 1 word or 2 bytes, width 17 gives
    // 2 words or 4 bytes.
    const size_t stride = size_t((image.width() + 15) / 16) * 2;
    std::vector<uint8_t> bits(stride * size_t(image.height()), 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // In a colour image only exact white counts; 0xFEFEFE is already black.
            const bool white =
                IsMonoBitmap(image) ? image.constScanLine(y)[x] != 0 : (image.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF;
            // Pixel 10 lands in byte 1 as 0x80 >> 2 = 0x20.
            if (white)
                bits[size_t(y) * stride + size_t(x / 8)] |= uint8_t(0x80 >> (x % 8));
        }
    return bits;
}

std::vector<uint8_t> ColourRows(const QImage& image)
{
    // Four bytes per pixel in the order blue, green, red, unused, so 0x112233 is stored as 33 22
    // 11 00. The last byte keeps the zero the vector starts with, and rows need no padding.
    std::vector<uint8_t> bits(size_t(image.width()) * size_t(image.height()) * 4);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const uint32_t p = image.pixel(x, y);
            uint8_t* to = &bits[(size_t(y) * size_t(image.width()) + size_t(x)) * 4];
            to[0] = uint8_t(p);
            to[1] = uint8_t(p >> 8);
            to[2] = uint8_t(p >> 16);
        }
    return bits;
}

// Reads a picture and a mask; false (nothing kept) when either fails.
bool ReadPictureAndMask(TByteReader& file, bool correctBmp, THandle& picture, THandle& mask)
{
    picture = ReadBmpFile(file, correctBmp);
    if (!picture)
        return false;
    // The mask follows the picture in the stream, so the picture has to be read first.
    // MakeMaskBitmap takes over the second bitmap, and the single test below covers both a failed
    // read and a failed conversion.
    mask = MakeMaskBitmap(ReadBmpFile(file, correctBmp));
    if (!mask) {
        DeleteObject(picture);
        return false;
    }
    return true;
}

void Line(QImage& image, int x0, int y0, int x1, int y1, TColourValue colour)
{
    TDrawContext dc(&image);
    // Both end points are included, but a rectangle excludes its right and bottom edge, hence the
    // + 1: from (0, 0) to (9, 0) fills {0, 0, 10, 1}. Only horizontal and vertical lines make
    // sense, since a slanted one would fill its whole bounding box.
    dc.FillRect({std::min(x0, x1), std::min(y0, y1), std::max(x0, x1) + 1, std::max(y0, y1) + 1},
                TBrush{TBrushKind::Solid, colour, THatchStyle::Horizontal});
}

}  // namespace

THandle MakeMaskBitmap(THandle bitmap)
{
    const QImage* image = GraphicsObjects().Bitmap(bitmap);
    if (!image)
        return 0;
    // The same handle comes back, so the caller must not delete the argument separately.
    if (IsMonoBitmap(*image))
        return bitmap;
    const THandle mask = GcCreateBitmap(image->width(), image->height(), 1, 1, nullptr);
    // From colour to mono BlitImage uses only the third colour: pixels equal to White become white
    // and the rest black.
    if (QImage* made = GraphicsObjects().Bitmap(mask))
        BlitImage(*made, {0, 0, made->width(), made->height()}, 0, 0, made->width(), made->height(), *image, 0, 0,
                  TBlitOp::Copy, TBlitColours{0, White, White});
    DeleteObject(bitmap);
    return mask;
}

THandle MakeIconFromBitmaps(THandle picture, THandle mask)
{
    const QImage* colour = GraphicsObjects().Bitmap(picture);
    const QImage* andPlane = GraphicsObjects().Bitmap(mask);
    // Nothing is scaled, so both planes must have the same size.
    if (!colour || !andPlane || andPlane->size() != colour->size())
        return 0;
    const std::vector<uint8_t> andBits = MonoRows(*andPlane);
    // The mask plane always has 1 bit per pixel; only the picture plane follows the picture, with
    // 1 bit or 32.
    if (IsMonoBitmap(*colour)) {
        const std::vector<uint8_t> xorBits = MonoRows(*colour);
        return GcCreateIcon(colour->width(), colour->height(), 1, 1, andBits.data(), xorBits.data());
    }
    const std::vector<uint8_t> xorBits = ColourRows(*colour);
    return GcCreateIcon(colour->width(), colour->height(), 1, 32, andBits.data(), xorBits.data());
}

THandle ReadIconFromFile(TByteReader& file, bool correctBmp)
{
    THandle picture, mask;
    if (!ReadPictureAndMask(file, correctBmp, picture, mask))
        return 0;
    // Both bitmaps are deleted whether or not an icon was made, since the icon is built from
    // copied bits.
    const THandle icon = MakeIconFromBitmaps(picture, mask);
    DeleteObject(picture);
    DeleteObject(mask);
    return icon;
}

THandle ReadMaskedBitmap(TByteReader& file, TColourValue colour, bool correctBmp)
{
    THandle picture, mask;
    if (!ReadPictureAndMask(file, correctBmp, picture, mask))
        return 0;
    const QImage& pictureImage = *GraphicsObjects().Bitmap(picture);
    const THandle result = GcCreateCompatibleBitmap(nullptr, pictureImage.width(), pictureImage.height());
    if (QImage* out = GraphicsObjects().Bitmap(result)) {
        const QImage& maskImage = *GraphicsObjects().Bitmap(mask);
        const TRect all{0, 0, out->width(), out->height()};
        // The mask first lays down colour where it is white and black where it is black. The Or
        // below then adds the picture: over black, 0 | 0x112233 gives the picture's pixel, and a
        // black picture pixel over colour leaves colour. A picture that is not black under the
        // white part of the mask would mix with colour.
        BlitImage(*out, all, 0, 0, out->width(), out->height(), maskImage, 0, 0, TBlitOp::Copy,
                  TBlitColours{Rgb(0, 0, 0), ColourToRgb(colour), White});
        BlitImage(*out, all, 0, 0, out->width(), out->height(), pictureImage, 0, 0, TBlitOp::Or, TBlitColours{});
    }
    DeleteObject(picture);
    DeleteObject(mask);
    return result;
}

void ResizeBitmap(THandle& bitmap, int width, int height)
{
    const QImage* old = GraphicsObjects().Bitmap(bitmap);
    if (!old)
        return;
    // Nothing is drawn through this context; it only tells the creation call which bitmap to be
    // compatible with. The cast is needed because a context takes a writable image.
    TDrawContext probe(const_cast<QImage*>(old));
    const THandle resized = GcCreateCompatibleBitmap(&probe, width, height);
    QImage* made = GraphicsObjects().Bitmap(resized);
    if (!made)
        return;
    // Looked up again after the creation, so the blit does not rely on a pointer taken before the
    // table changed.
    old = GraphicsObjects().Bitmap(bitmap);
    // The full old size is passed and BlitImage cuts it: 100 x 100 into 60 x 120 copies 60 x 100.
    BlitImage(*made, {0, 0, width, height}, 0, 0, old->width(), old->height(), *old, 0, 0, TBlitOp::Copy,
              TBlitColours{});
    DeleteObject(bitmap);
    // The caller's variable now names the new bitmap; any other copy of the old handle is stale.
    bitmap = resized;
}

THandle CopyBitmapWithPalettes(THandle bitmap, THandle, THandle)
{
    const QImage* image = GraphicsObjects().Bitmap(bitmap);
    if (!image)
        return 0;
    // This QImage shares the pixels by reference count and so stays valid while a new table entry
    // is made. copy() below then gives the mono bitmap pixels of its own.
    const QImage copy = *image;
    if (IsMonoBitmap(copy)) {
        const THandle mono = GcCreateBitmap(copy.width(), copy.height(), 1, 1, nullptr);
        if (QImage* made = GraphicsObjects().Bitmap(mono))
            *made = copy.copy();
        return mono;
    }
    return GcCreateDIBitmap(copy);
}

TColourValue ColorToPaletteColor(uint8_t red, uint8_t green, uint8_t blue) { return Rgb(red, green, blue); }

THandle SelectRealizePalette(TDrawContext& dc, THandle palette) { return SelectObject(dc, palette); }

void DrawBitmapViaDib(TDrawContext& dc, THandle bitmap, int x, int y, TBlitOp op)
{
    const QImage* image = GraphicsObjects().Bitmap(bitmap);
    if (!image || !dc.Target())
        return;
    // A bare bitmap has no context and so no background of its own; dc's background serves for
    // both roles.
    BlitImage(*dc.Target(), dc.DeviceClip(), x - dc.Origin().X, y - dc.Origin().Y, image->width(), image->height(),
              *image, 0, 0, op, TBlitColours{dc.TextColour(), dc.BackgroundColour(), dc.BackgroundColour()});
}

void MakeButtonFaces(int& width, int& height, std::array<THandle, 2>& faces, int pictureWidth, int pictureHeight,
                     bool both)
{
    // A picture 16 wide gives a face of 25, one 300 wide gives 255. The result goes back to the
    // caller through the reference, and both faces share it.
    if (width == 0)
        width = std::min(pictureWidth + 9, MaxButtonFaceSide);
    if (height == 0)
        height = std::min(pictureHeight + 9, MaxButtonFaceSide);
    for (int n = 0; n < (both ? 2 : 1); ++n) {
        const THandle face = GcCreateCompatibleBitmap(nullptr, width, height);
        QImage* image = GraphicsObjects().Bitmap(face);
        // The slot keeps the picture's handle when no face could be made.
        if (!image)
            continue;
        image->fill(DevicePixelOf(LightGrey, false));
        if (const QImage* picture = GraphicsObjects().Bitmap(faces[size_t(n)])) {
            // The pressed picture sits 2 pixels further right and down. For a face of 25 and a
            // picture of 16, x is 4 when raised and 6 when pressed.
            const int shift = n == 1 ? 2 : 0;
            const int x = (width - picture->width()) / 2 + shift, y = (height - picture->height()) / 2 + shift;
            // The clip spares the outermost pixel on each side. The frame and edges are drawn
            // afterwards, so they also cover a picture that is too large.
            BlitImage(*image, {1, 1, width - 1, height - 1}, x, y, picture->width(), picture->height(), *picture, 0, 0,
                      TBlitOp::Copy, TBlitColours{});
        }
        const int r = width - 1, b = height - 1;
        Line(*image, 0, 0, r, 0, 0);
        Line(*image, 0, b, r, b, 0);
        Line(*image, 0, 0, 0, b, 0);
        Line(*image, r, 0, r, b, 0);
        // Light falls from the top left: a raised face is white there and dark at the bottom
        // right, a pressed one the reverse.
        const TColourValue topLeft = n == 0 ? White : DarkGrey;
        const TColourValue bottomRight = n == 0 ? DarkGrey : White;
        for (int i = 1; i <= 2; ++i) {
            Line(*image, 1, i, r - 1, i, topLeft);
            Line(*image, i, 1, i, b - 1, topLeft);
        }
        // The pressed face has one line here instead of two. These lines come last and so win at
        // the corners they share with the top left edges.
        for (int i = 1; i <= (n == 0 ? 2 : 1); ++i) {
            Line(*image, 1, b - i, r - 1, b - i, bottomRight);
            Line(*image, r - i, 1, r - i, b - 1, bottomRight);
        }
        faces[size_t(n)] = face;
    }
}

}  // namespace kestrando

// The graphics window's page picture: swapping, capturing, tinting and resizing its bitmaps.
#include "graphics/graph_window.h"

#include <algorithm>
#include <utility>

#include "graphics/world_extents.h"
#include "interpreter/heap/regions.h"
#include "platform/gc_wrappers.h"
#include "platform/graphics_objects.h"
#include "platform/raster_target.h"

namespace kestrando {

namespace {

// Mono 1 keeps the destination under AND, 0 clears it.
constexpr TBlitColours MaskColours{Rgb(0, 0, 0), Rgb(255, 255, 255), Rgb(255, 255, 255)};

// A bitmap, with one more try after a full collection.
template <class Create> THandle WithSecondTry(Create&& create)
{
    THandle handle = create();
    if (handle == 0) {
        // The collection can release bitmaps nobody holds any more and so make room; a second
        // failure is returned as 0.
        BigClean();
        handle = create();
    }
    return handle;
}

// Rows of the mask filled opaque between their outermost opaque pixels.
void CloseMaskRows(QImage& mask)
{
    // Opaque is 0 here. A row 1 1 0 1 0 1 becomes 1 1 0 0 0 1, so holes inside a shape turn solid,
    // and a row without opaque pixels stays transparent.
    for (int y = 0; y < mask.height(); ++y) {
        uchar* row = mask.scanLine(y);
        int first = -1, last = -1;
        for (int x = 0; x < mask.width(); ++x)
            if (row[x] == 0) {
                if (first < 0)
                    first = x;
                last = x;
            }
        if (first >= 0)
            std::fill(row + first, row + last + 1, uchar(0));
    }
}

// The AND clears the destination to black where the mask is 0, and the XOR then puts the colour
// there. Where the mask is 1 the destination survives because CapturePicture has made those colour
// pixels black, and XOR with black changes nothing. Without a mask the whole rectangle is copied.
void DrawMasked(QImage& destination, const TRect& clip, int x, int y, const QImage& colour, const QImage* mask)
{
    if (mask) {
        BlitImage(destination, clip, x, y, mask->width(), mask->height(), *mask, 0, 0, TBlitOp::And, MaskColours);
        BlitImage(destination, clip, x, y, colour.width(), colour.height(), colour, 0, 0, TBlitOp::Xor, MaskColours);
    } else {
        BlitImage(destination, clip, x, y, colour.width(), colour.height(), colour, 0, 0, TBlitOp::Copy, MaskColours);
    }
}

}  // namespace

// Changes just the selection. The caller takes charge of the bitmap handed back and must bring
// FPictureBitmap and the stored size into line.
THandle TGraphWindow::SwapPictureBitmap(THandle bitmap)
{
    const THandle previous = PictureContext().Selected.Bitmap;
    SelectObject(PictureContext(), bitmap);
    return previous;
}

// Copies a rectangle with both edges included, so left 10 and right 19 give ten columns. Mode 1
// returns colour alone, mode 2 a mask with closed rows, and other modes the plain mask. The caller
// owns what it gets and must delete it; an empty result means a rectangle out of reach or no
// memory.
TCapturedBitmaps TGraphWindow::CapturePicture(int left, int top, int right, int bottom, uint8_t maskMode)
{
    if (!FReady || left >= FPictureWidth || top >= FPictureHeight || right < left || bottom < top)
        return {};
    const int width = right - left + 1, height = bottom - top + 1;
    const THandle colour = WithSecondTry([&] { return GcCreateCompatibleBitmap(nullptr, width, height); });
    if (colour == 0)
        return {};
    // A new bitmap is black, so what lies beyond the picture stays black.
    QImage& colourImage = *GraphicsObjects().Bitmap(colour);
    BlitImage(colourImage, {0, 0, width, height}, 0, 0, width, height, Picture(), left, top, TBlitOp::Copy, {});
    if (maskMode == 1)
        return {colour, 0};

    const THandle mask = WithSecondTry([&] { return GcCreateBitmap(width, height, 1, 1, nullptr); });
    if (mask == 0) {
        // The caller gets both bitmaps or neither, so the colour one must not be left behind.
        DeleteObject(colour);
        return {};
    }
    QImage& maskImage = *GraphicsObjects().Bitmap(mask);
    // Pixels in the background colour become 1, transparent, and the others 0.
    BlitImage(maskImage, {0, 0, width, height}, 0, 0, width, height, colourImage, 0, 0, TBlitOp::Copy,
              {0, Rgb(255, 255, 255), FBackground});
    // Must come before the blackening below: background pixels enclosed by the shape are opaque by
    // then and keep their colour, where otherwise they would turn black.
    if (maskMode == 2)
        CloseMaskRows(maskImage);
    // Transparent pixels are set to opaque black, which the XOR step of DrawMasked depends on.
    for (int y = 0; y < height; ++y) {
        const uchar* m = maskImage.constScanLine(y);
        auto* c = reinterpret_cast<uint32_t*>(colourImage.scanLine(y));
        for (int x = 0; x < width; ++x)
            if (m[x])
                c[x] = 0xFF000000u;
    }
    return {colour, mask};
}

// Builds a copy in which one Logo colour is replaced and leaves the source unchanged. The caller
// owns the copy; 0 means no source or no memory.
THandle TGraphWindow::TintBitmap(THandle colour, THandle mask, uint8_t number, TColourValue newColour)
{
    const QImage* source = GraphicsObjects().Bitmap(colour);
    if (!source)
        return 0;
    const QImage* maskImage = GraphicsObjects().Bitmap(mask);
    const THandle tinted = GcCreateCompatibleBitmap(nullptr, source->width(), source->height());
    if (tinted == 0)
        return 0;
    QImage& result = *GraphicsObjects().Bitmap(tinted);
    const uint32_t from = DevicePixelOf(LogoColour(number), false);
    const uint32_t to = DevicePixelOf(newColour, false);
    for (int y = 0; y < source->height(); ++y) {
        const auto* s = reinterpret_cast<const uint32_t*>(source->constScanLine(y));
        // Pixels outside a smaller or absent mask count as opaque.
        const uchar* m = maskImage && y < maskImage->height() ? maskImage->constScanLine(y) : nullptr;
        auto* d = reinterpret_cast<uint32_t*>(result.scanLine(y));
        for (int x = 0; x < source->width(); ++x) {
            // Transparent pixels are black by construction, so without this test replacing black
            // would colour them and the XOR would show them.
            const bool transparent = m && x < maskImage->width() && m[x];
            d[x] = ((s[x] | 0xFF000000u) == from && !transparent) ? to : s[x];
        }
    }
    return tinted;
}

// Draws captured bitmaps on the window, the picture or both, tinted if asked. With tintCache the
// tinted copy is made on the first call, stored there and left for the caller to delete; without
// it the copy lasts for this call. The cache does not record its tint, so the caller must empty it
// when the tint or the bitmaps change.
void TGraphWindow::StampPicture(int x, int y, const TCapturedBitmaps& bitmaps, bool toWindow, bool toPicture,
                                const std::optional<TTint>& tint, const std::optional<TRect>& region,
                                THandle* tintCache)
{
    if (!FReady)
        return;
    THandle colour = bitmaps.Colour;
    THandle madeHere = 0;
    if (tint) {
        if (tintCache && *tintCache) {
            colour = *tintCache;
        } else {
            colour = TintBitmap(bitmaps.Colour, bitmaps.Mask, tint->Number, tint->Colour);
            if (tintCache)
                *tintCache = colour;
            else
                madeHere = colour;
        }
    }
    const QImage* colourImage = GraphicsObjects().Bitmap(colour);
    if (!colourImage)
        return;
    const QImage* maskImage = GraphicsObjects().Bitmap(bitmaps.Mask);
    // A given region can narrow the drawing but not reach beyond the picture.
    const TRect area = region ? region->Intersected(PictureBounds()) : PictureBounds();
    if (toWindow) {
        // The window image is shifted by the scroll origin: with FOriginX 30, picture column 100
        // lies at window column 70. ShowPictureRect below takes picture coordinates again.
        DrawMasked(FWindowImage, area.Shifted(-FOriginX, -FOriginY), x - FOriginX, y - FOriginY, *colourImage,
                   maskImage);
        ShowPictureRect(TRect{x, y, x + colourImage->width(), y + colourImage->height()}.Intersected(area));
    }
    if (toPicture)
        DrawMasked(Picture(), area, x, y, *colourImage, maskImage);
    DeleteObject(madeHere);
}

void TGraphWindow::DrawMonoBitmap(int x, int y, int sourceX, int sourceY, int width, int height, TColourValue colour,
                                  THandle bitmap)
{
    const QImage* source = GraphicsObjects().Bitmap(bitmap);
    if (!FReady || !source)
        return;
    const TColourValue ink = ColourToRgb(colour);
    // Drawn into both so that a later repaint from the picture shows the same thing. Each context
    // supplies its own background colour and origin.
    for (TDrawContext* dc : {&FWindowDc, &PictureContext()}) {
        const TBlitColours colours{ink, dc->BackgroundColour(), dc->BackgroundColour()};
        BlitImage(*dc->Target(), dc->DeviceClip(), x - dc->Origin().X, y - dc->Origin().Y, width, height, *source,
                  sourceX, sourceY, TBlitOp::Copy, colours);
    }
    ShowPictureRect({x, y, x + width, y + height});
}

// Brings the stored size, the window's clip and the layout into line with a bitmap already
// selected. The handle must name a real bitmap, as the image is used unchecked.
void TGraphWindow::NewPictureBitmap(THandle bitmap)
{
    const QImage* image = GraphicsObjects().Bitmap(bitmap);
    // A bitmap of equal size leaves the turtles' world as it is, so the flag is not raised.
    if (image->width() != FPictureWidth || image->height() != FPictureHeight)
        WorldChanged = true;
    FPictureWidth = image->width();
    FPictureHeight = image->height();
    FWindowDc.SetClip(PictureBounds());
    Resized();
}

// Gives the window an empty picture of the new size. With keep, the old picture is set aside for
// RestorePicture; without it, the old one is given up first so that two full pages need not fit in
// memory together.
bool TGraphWindow::ResizePicture(int width, int height, bool keep)
{
    if (!FReady)
        return false;
    const int oldWidth = FPictureWidth, oldHeight = FPictureHeight;
    if (!keep) {
        DeleteObject(SwapPictureBitmap(FStandInBitmap));
        FPictureBitmap = 0;
    }
    THandle bitmap = GcCreateCompatibleBitmap(nullptr, width, height);
    if (bitmap == 0 && !keep) {
        BigClean();
        bitmap = GcCreateCompatibleBitmap(nullptr, width, height);
    }
    if (bitmap == 0) {
        if (!keep) {
            FPictureBitmap = GcCreateCompatibleBitmap(nullptr, oldWidth, oldHeight);
            if (FPictureBitmap != 0)
                SwapPictureBitmap(FPictureBitmap);
            NewPictureBitmap(PictureContext().Selected.Bitmap);
        }
        clean();
        return false;
    }
    const THandle previous = SwapPictureBitmap(bitmap);
    if (keep) {
        // One picture can be set aside at a time; an earlier one is deleted.
        DeleteObject(FKeptBitmap);
        FKeptBitmap = previous;
    }
    FPictureBitmap = bitmap;
    NewPictureBitmap(bitmap);
    clean();
    return true;
}

void TGraphWindow::RestorePicture()
{
    if (!FReady || FKeptBitmap == 0)
        return;
    // The picture drawn since the resize is discarded. Clearing FKeptBitmap afterwards makes a
    // second call do nothing.
    DeleteObject(SwapPictureBitmap(FKeptBitmap));
    FPictureBitmap = FKeptBitmap;
    FKeptBitmap = 0;
    NewPictureBitmap(FPictureBitmap);
    Paint({0, 0, FClientWidth, FClientHeight});
}

THandle TGraphWindow::DetachPicture()
{
    if (!FReady || FDetachedBitmap != 0)
        return FDetachedBitmap;
    // The handle is lent, not given: the caller returns it with SetPicture(0, false) and does not
    // delete it.
    FDetachedBitmap = SwapPictureBitmap(FStandInBitmap);
    FPictureBitmap = 0;
    return FDetachedBitmap;
}

// Without replace, puts the detached picture back and ignores bitmap. With replace, takes over
// bitmap as the new page, or makes a cleared page of the present size when the handle names no
// image.
void TGraphWindow::SetPicture(THandle bitmap, bool replace)
{
    if (!FReady)
        return;
    if (!replace) {
        if (FDetachedBitmap == 0)
            return;
        SwapPictureBitmap(FDetachedBitmap);
        FPictureBitmap = std::exchange(FDetachedBitmap, 0);
        Paint({0, 0, FClientWidth, FClientHeight});
        return;
    }
    FDetachedBitmap = 0;
    bool cleared = false;
    const QImage* given = GraphicsObjects().Bitmap(bitmap);
    THandle picture = bitmap;
    if (!given) {
        picture = GcCreateCompatibleBitmap(nullptr, FPictureWidth, FPictureHeight);
        cleared = true;
    } else if (IsMonoBitmap(*given)) {
        // A mono image is converted to a colour bitmap, since capturing and tinting read the
        // pixels as 32-bit values.
        picture = GcCreateCompatibleBitmap(nullptr, given->width(), given->height());
        if (picture != 0) {
            QImage& copy = *GraphicsObjects().Bitmap(picture);
            BlitImage(copy, {0, 0, copy.width(), copy.height()}, 0, 0, copy.width(), copy.height(), *given, 0, 0,
                      TBlitOp::Copy, {Rgb(0, 0, 0), Rgb(255, 255, 255), Rgb(255, 255, 255)});
            DeleteObject(bitmap);
        } else {
            picture = GcCreateCompatibleBitmap(nullptr, FPictureWidth, FPictureHeight);
            cleared = true;
        }
    }
    // Nothing has been swapped yet, so the former picture stays selected.
    if (picture == 0)
        return;
    const THandle previous = SwapPictureBitmap(picture);
    if (previous != FStandInBitmap)
        DeleteObject(previous);
    FPictureBitmap = picture;
    NewPictureBitmap(picture);
    // New bitmaps are black, so a cleared page is filled with the background colour. This follows
    // NewPictureBitmap so that PictureBounds has the new size.
    if (cleared)
        PictureContext().FillRect(PictureBounds(), TBrush{TBrushKind::Solid, FBackground, THatchStyle::Horizontal});
    if (FLayoutRequest)
        FLayoutRequest();
    Resized();
    CentreScroll();
    // Painted last, once layout and scroll position fit the new size.
    Paint({0, 0, FClientWidth, FClientHeight});
}

}  // namespace kestrando

/*
 * Saves parts of the graph window as pictures and loads pictures as the page background or as a
 * drawing at a point. Names that begin with '#' go to the ProjectPictureHooks and other names to
 * bitmap files. Bitmaps that are not handed to the window through SetPicture are deleted here.
 */
#include "graphics/images/page_pictures.h"

#include <algorithm>

#include "graphics/graph_window.h"
#include "graphics/images/phase_bitmaps.h"
#include "interpreter/base/error_state.h"
#include "interpreter/heap/regions.h"
#include "interpreter/workspace/logo_options.h"
#include "platform/bitmap_files.h"
#include "platform/graphics_objects.h"

namespace kestrando {

namespace {

constexpr uint16_t OutOfMemory = 9;

bool IsProjectPictureName(std::string_view name) { return !name.empty() && name.front() == '#'; }

// The bitmap of a name: a project picture or a bitmap file.
THandle ReadNamedBitmap(std::string_view name, bool wholePage, int& found)
{
    THandle bitmap = 0;
    found = 0;
    if (IsProjectPictureName(name)) {
        if (ProjectPictureHooks.ReadProjectPicture)
            found = ProjectPictureHooks.ReadProjectPicture(name, wholePage, bitmap);
        return bitmap;
    }
    bitmap = LoadBitmapFile(name, CorrectBmp != 0);
    found = bitmap != 0 ? 2 : 0;
    return bitmap;
}

}  // namespace

bool SaveScreenRect(TPoint corner1, TPoint corner2, std::string_view name)
{
    TGraphWindow* window = CurrentGraphWindow();
    // The corners may come in any order. A missing window is reported like a failed capture.
    const TCapturedBitmaps captured =
        window ? window->CapturePicture(std::min(corner1.X, corner2.X), std::min(corner1.Y, corner2.Y),
                                        std::max(corner1.X, corner2.X), std::max(corner1.Y, corner2.Y), 1)
               : TCapturedBitmaps{};
    if (captured.Colour == 0) {
        ErrorCode = OutOfMemory;
        ErrorDatum = Nil;
        return false;
    }
    bool written = false;
    if (IsProjectPictureName(name))
        written =
            ProjectPictureHooks.WriteProjectPicture && ProjectPictureHooks.WriteProjectPicture(name, captured.Colour);
    else
        written = SaveImageFile(name, captured.Colour, true, BmpColourBits(), CompressBmp != 0) != 0;
    DeleteObject(captured.Colour);
    return written;
}

// Reads a page picture from the current position of an open file. On failure the window's picture
// is still set, to none, so the old one does not remain.
bool ReadPictureFromFile(TByteReader& file)
{
    TGraphWindow* window = CurrentGraphWindow();
    if (!window)
        return false;
    window->RestorePicture();
    const uint64_t start = file.Position();
    THandle bitmap = ReadBmpFile(file, CorrectBmp != 0);
    // A failed read is tried once more after BigClean, from the remembered start, because the
    // first attempt has moved the file position.
    if (bitmap == 0) {
        BigClean();
        if (file.Seek(start))
            bitmap = ReadBmpFile(file, CorrectBmp != 0);
    }
    int width = 0, height = 0;
    // For a zero handle GetBitmapSize fails, so only a bitmap that was read and is too large is
    // deleted.
    if (GetBitmapSize(bitmap, width, height) && (width > MaxPageSide || height > MaxPageSide)) {
        DeleteObject(bitmap);
        bitmap = 0;
    }
    window->SetPicture(bitmap, true);
    return bitmap != 0;
}

// With atPoint the picture is drawn in colour at x, y within width and height; otherwise it
// becomes the page picture, and position, size and colour play no part.
bool LoadScreenPicture(int x, int y, int width, int height, std::string_view name, TColourValue colour, bool atPoint)
{
    TGraphWindow* window = CurrentGraphWindow();
    if (!window)
        return false;
    int found = 0;
    if (atPoint) {
        const THandle bitmap = ReadNamedBitmap(name, false, found);
        int bitmapWidth = 0, bitmapHeight = 0;
        if (!GetBitmapSize(bitmap, bitmapWidth, bitmapHeight))
            return false;
        int sourceX = 0, sourceY = 0;
        // Clips to the bitmap and to the page's left and top edges. A bitmap 40 wide at x = -5
        // with width 100 gives width 40, then sourceX 5, width 35 and x 0.
        width = std::min(width, bitmapWidth);
        height = std::min(height, bitmapHeight);
        if (x < 0) {
            sourceX = -x;
            width -= sourceX;
            x = 0;
        }
        if (y < 0) {
            sourceY = -y;
            height -= sourceY;
            y = 0;
        }
        // A picture wholly off the left or top edge draws nothing, yet the call still succeeds
        // because the bitmap was found.
        if (width > 0 && height > 0)
            window->DrawMonoBitmap(x, y, sourceX, sourceY, width, height, colour, bitmap);
        DeleteObject(bitmap);
        return true;
    }
    window->RestorePicture();
    THandle bitmap = ReadNamedBitmap(name, true, found);
    // Project pictures get no second attempt: found == 1 clears the page picture and succeeds, and
    // any other value fails.
    if (IsProjectPictureName(name) && bitmap == 0) {
        if (found == 1)
            window->SetPicture(0, true);
        return found == 1;
    }
    if (bitmap == 0) {
        BigClean();
        bitmap = ReadNamedBitmap(name, true, found);
    }
    int bitmapWidth = 0, bitmapHeight = 0;
    // Also catches a second failed read, since a zero handle has no size; the window then gets no
    // new picture.
    if (!GetBitmapSize(bitmap, bitmapWidth, bitmapHeight))
        return false;
    if (bitmapWidth > MaxPageSide || bitmapHeight > MaxPageSide) {
        DeleteObject(bitmap);
        return false;
    }
    window->SetPicture(bitmap, true);
    return true;
}

}  // namespace kestrando

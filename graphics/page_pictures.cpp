/*
 * Moves the page picture between the graphics window and bitmap files or project pictures.
 * WriteBitmap and ReadBitmap choose between the two by the form of the name, and the public
 * functions take care of the bitmap handles around them. A whole save borrows the window's bitmap
 * and gives it back, a partial save works on a captured copy, and a whole load hands its bitmap
 * over to the window. The names passed to SaveScreenRect and LoadScreenPicture are expected to
 * have gone through PictureFileName first.
 */
#include "graphics/page_pictures.h"

#include <algorithm>

#include "graphics/graph_window.h"
#include "graphics/page_size.h"
#include "graphics/project_picture_hooks.h"
#include "interpreter/base/error_codes.h"
#include "interpreter/base/error_state.h"
#include "interpreter/heap/regions.h"
#include "interpreter/io/folders.h"
#include "interpreter/values/typed_inputs.h"
#include "interpreter/values/words.h"
#include "interpreter/workspace/logo_options.h"
#include "native/file_names.h"
#include "platform/bitmap_files.h"
#include "platform/gc_wrappers.h"
#include "platform/graphics_objects.h"
#include "texts/clipboard_name.h"
#include "windows/busy_cursor.h"

namespace kestrando {

TProjectPictureHooks ProjectPictureHooks;

namespace {

// A "#" name stores the bitmap inside a project.
bool WriteBitmap(const std::string& name, THandle bitmap)
{
    // Without an installed hook a project picture counts as not written.
    if (IsProjectPictureName(name))
        return ProjectPictureHooks.WriteProjectPicture && ProjectPictureHooks.WriteProjectPicture(name, bitmap);
    return SaveImageFile(name, bitmap, true, MaxBmpColourBits, CompressBmp != 0) != 0;
}

// The bitmap of a name: a project picture or a bitmap file; 0 when it cannot be read. found is
// the project reader's answer.
THandle ReadBitmap(const std::string& name, bool wholePage, int& found)
{
    THandle bitmap = 0;
    found = 0;
    if (!IsProjectPictureName(name))
        bitmap = LoadBitmapFile(name, CorrectBmp != 0);
    else if (ProjectPictureHooks.ReadProjectPicture)
        found = ProjectPictureHooks.ReadProjectPicture(name, wholePage, bitmap);
    return bitmap;
}

}  // namespace

bool PictureFileName(TValue name, std::string& completed)
{
    // The check returns true when it has refused the name, so completed is left untouched then.
    if (CheckNonEmptyWord(name))
        return false;
    completed = getstring(name);
    if (!IsClipboardName(completed))
        ExpandPictureFileName(completed, ProjectFolder, *PictureFolder);
    return true;
}

void SavePictureFile(TValue nameValue)
{
    std::string name;
    if (!PictureFileName(nameValue, name))
        return;
    TGraphWindow* window = CurrentGraphWindow();
    if (!window)
        return;
    TBusyScope busy;
    const THandle picture = window->DetachPicture();
    const bool written = WriteBitmap(name, picture);
    window->SetPicture(0, false);
    if (!written)
        SetError(CannotSavePicture, MakeWord(name));
}

bool SaveScreenRect(const TPictureRect& rect, const std::string& name)
{
    TGraphWindow* window = CurrentGraphWindow();
    if (!window)
        return false;
    // Mask mode 1 captures colour alone, so there is one bitmap to delete.
    const TCapturedBitmaps bitmaps = window->CapturePicture(rect.Left, rect.Top, rect.Right, rect.Bottom, 1);
    if (bitmaps.Colour == 0) {
        SetError(OutOfMemoryError);
        return false;
    }
    const bool written = WriteBitmap(name, bitmaps.Colour);
    DeleteObject(bitmaps.Colour);
    return written;
}

bool LoadScreenPicture(const TPictureRect* rect, const std::string& name, TColourValue colour)
{
    TGraphWindow* window = CurrentGraphWindow();
    if (!window)
        return false;
    int found = 0;
    if (rect) {
        const THandle bitmap = ReadBitmap(name, false, found);
        const QImage* image = GraphicsObjects().Bitmap(bitmap);
        if (!image)
            return false;
        // The smaller of rectangle and image is drawn, without scaling. The part left of or above
        // the page is cut from the source: Left -10 and Right 49 with an image 100 wide give width
        // 60 and cutX 10, so 50 columns are drawn at x 0 from source column 10.
        const int width = std::min(rect->Right - rect->Left + 1, image->width());
        const int height = std::min(rect->Bottom - rect->Top + 1, image->height());
        const int cutX = std::max(0, -rect->Left), cutY = std::max(0, -rect->Top);
        if (width - cutX > 0 && height - cutY > 0)
            window->DrawMonoBitmap(std::max(0, rect->Left), std::max(0, rect->Top), cutX, cutY, width - cutX,
                                   height - cutY, colour, bitmap);
        DeleteObject(bitmap);
        return true;
    }
    // A picture set aside by a keeping resize comes back first, so the load replaces that one.
    window->RestorePicture();
    THandle bitmap = ReadBitmap(name, true, found);
    // A project without a page picture has had its page settings applied: a cleared page.
    if (IsProjectPictureName(name) && bitmap == 0 && found != 2) {
        // A null bitmap with replace makes SetPicture build an empty page of the present size.
        if (found == 1)
            window->SetPicture(0, true);
        return found == 1;
    }
    if (bitmap == 0) {
        // A failed read may be a lack of memory, so it is tried once more after a full collection.
        BigClean();
        bitmap = ReadBitmap(name, true, found);
    }
    const QImage* image = GraphicsObjects().Bitmap(bitmap);
    if (!image)
        return false;
    // A page larger than setgs allows is refused and the page kept.
    if (image->width() > MaxPageSide || image->height() > MaxPageSide) {
        DeleteObject(bitmap);
        return false;
    }
    // The window now owns the bitmap, so it is not deleted here.
    window->SetPicture(bitmap, true);
    return true;
}

}  // namespace kestrando

#include "graphics/page_pictures.h"

#include <algorithm>

#include "graphics/graph_window.h"
#include "graphics/page_size.h"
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

namespace {

// The busy cursor for a scope.
struct TBusy {
    TBusy() { BeginBusy(); }
    ~TBusy() { EndBusy(); }
    TBusy(const TBusy&) = delete;
    TBusy& operator=(const TBusy&) = delete;
};

bool IsProjectPicture(const std::string& name) { return !name.empty() && name.front() == '#'; }

uint64_t WriteBitmap(const std::string& name, THandle bitmap)
{
    return SaveImageFile(name, bitmap, true, MaxBmpColourBits, CompressBmp != 0);
}

}  // namespace

bool PictureFileName(TValue name, std::string& completed)
{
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
    TBusy busy;
    // Pictures inside projects are not written here.
    bool written = false;
    if (!IsProjectPicture(name)) {
        const THandle picture = window->DetachPicture();
        written = WriteBitmap(name, picture) != 0;
        window->SetPicture(0, false);
    }
    if (!written)
        SetError(CannotSavePicture, MakeWord(name));
}

bool SaveScreenRect(const TPictureRect& rect, const std::string& name)
{
    TGraphWindow* window = CurrentGraphWindow();
    if (!window)
        return false;
    const TCapturedBitmaps bitmaps = window->CapturePicture(rect.Left, rect.Top, rect.Right, rect.Bottom, 1);
    if (bitmaps.Colour == 0) {
        SetError(OutOfMemoryError);
        return false;
    }
    const bool written = !IsProjectPicture(name) && WriteBitmap(name, bitmaps.Colour) != 0;
    DeleteObject(bitmaps.Colour);
    return written;
}

bool LoadScreenPicture(const TPictureRect* rect, const std::string& name, TColourValue colour)
{
    TGraphWindow* window = CurrentGraphWindow();
    if (!window || IsProjectPicture(name))
        return false;
    if (rect) {
        const THandle bitmap = LoadBitmapFile(name, CorrectBmp != 0);
        const QImage* image = GraphicsObjects().Bitmap(bitmap);
        if (!image)
            return false;
        const int width = std::min(rect->Right - rect->Left + 1, image->width());
        const int height = std::min(rect->Bottom - rect->Top + 1, image->height());
        const int cutX = std::max(0, -rect->Left), cutY = std::max(0, -rect->Top);
        if (width - cutX > 0 && height - cutY > 0)
            window->DrawMonoBitmap(std::max(0, rect->Left), std::max(0, rect->Top), cutX, cutY, width - cutX,
                                   height - cutY, colour, bitmap);
        DeleteObject(bitmap);
        return true;
    }
    window->RestorePicture();
    THandle bitmap = LoadBitmapFile(name, CorrectBmp != 0);
    if (bitmap == 0) {
        BigClean();
        bitmap = LoadBitmapFile(name, CorrectBmp != 0);
    }
    const QImage* image = GraphicsObjects().Bitmap(bitmap);
    if (!image)
        return false;
    // A page larger than setgs allows is refused and the page kept.
    if (image->width() > MaxPageSide || image->height() > MaxPageSide) {
        DeleteObject(bitmap);
        return false;
    }
    window->SetPicture(bitmap, true);
    return true;
}

}  // namespace kestrando

/*
 * Bitmaps travel between the handle table and BMP data through TDib, a plain array of 24-bit
 * colour values. Reading goes from ReadDib through ImageOfDib to a new handle, and writing goes
 * from DibOfBitmap to WriteDib. The clipboard pseudo name branches off before a file is opened.
 * Failure is reported as a 0 handle, 0 bytes or false, so callers have to test the result.
 */
#include "platform/bitmap_files.h"

#include <QClipboard>
#include <QGuiApplication>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "native/os_paths.h"
#include "platform/gc_wrappers.h"
#include "platform/graphics_objects.h"
#include "platform/raster_target.h"
#include "texts/clipboard_name.h"

namespace kestrando {

TDib DibOfBitmap(const QImage& bitmap)
{
    TDib dib;
    dib.Width = bitmap.width();
    dib.Height = bitmap.height();
    dib.Mono = IsMonoBitmap(bitmap);
    // Widened before multiplying, so that large sides do not overflow int.
    dib.Pixels.resize(size_t(dib.Width) * size_t(dib.Height));
    for (int y = 0; y < dib.Height; ++y) {
        uint32_t* to = dib.Pixels.data() + size_t(y) * size_t(dib.Width);
        // Mono rows hold one byte per pixel, and any nonzero byte becomes full white. ImageOfDib
        // maps nonzero back to 0xFF, so a mono picture survives the round trip.
        if (dib.Mono) {
            const uchar* row = bitmap.constScanLine(y);
            for (int x = 0; x < dib.Width; ++x)
                to[x] = row[x] ? 0xFFFFFF : 0;
        } else {
            const auto* row = reinterpret_cast<const uint32_t*>(bitmap.constScanLine(y));
            for (int x = 0; x < dib.Width; ++x)
                to[x] = row[x] & 0xFFFFFF;
        }
    }
    return dib;
}

QImage ImageOfDib(const TDib& dib)
{
    QImage image = dib.Mono ? NewMonoBitmap(dib.Width, dib.Height) : NewColourBitmap(dib.Width, dib.Height);
    if (image.isNull())
        return image;
    for (int y = 0; y < dib.Height; ++y) {
        const uint32_t* from = dib.Pixels.data() + size_t(y) * size_t(dib.Width);
        if (dib.Mono) {
            uchar* row = image.scanLine(y);
            for (int x = 0; x < dib.Width; ++x)
                row[x] = from[x] ? 0xFF : 0;
        } else {
            auto* row = reinterpret_cast<uint32_t*>(image.scanLine(y));
            // DibOfBitmap drops the top byte, so it is filled in here to make the pixel opaque.
            for (int x = 0; x < dib.Width; ++x)
                row[x] = 0xFF000000u | from[x];
        }
    }
    return image;
}

namespace {

THandle BitmapOfImage(const QImage& image)
{
    if (image.isNull())
        return 0;
    if (!IsMonoBitmap(image))
        return GcCreateDIBitmap(image);
    // A mono image gets a 1-bit bitmap first and is then assigned into its slot, which keeps the
    // mono layout.
    const THandle bitmap = GcCreateBitmap(image.width(), image.height(), 1, 1, nullptr);
    if (QImage* made = GraphicsObjects().Bitmap(bitmap))
        *made = image;
    return bitmap;
}

}  // namespace

THandle ReadBmpFile(TByteReader& file, bool correctBmp)
{
    if (GdiResourcesLow())
        return 0;
    TDibReadOptions options;
    options.CorrectBmp = correctBmp;
    // A picture is refused before its pixels are decoded when the free part
    // of the graphics budget cannot hold it.
    const TGraphicsObjects& objects = GraphicsObjects();
    // The free budget at 4 bytes per pixel: 1000 bytes with 600 used leaves 400, so 100 pixels.
    // The min makes use beyond the budget give 0 instead of a negative or wrapped number.
    options.MaxPixels = (objects.Budget() - std::min(objects.Used(), objects.Budget())) / 4;
    const auto dib = ReadDib(file, options);
    return dib ? BitmapOfImage(ImageOfDib(*dib)) : 0;
}

THandle LoadBitmapFile(std::string_view name, bool correctBmp)
{
    if (IsClipboardName(name)) {
        const QImage image = QGuiApplication::clipboard()->image();
        if (image.isNull() || image.width() > MaxDibSide || image.height() > MaxDibSide)
            return 0;
        return GcCreateDIBitmap(image);
    }
    const TFilePointer file = OpenFileForReading(name);
    if (!file)
        return 0;
    // The reader only borrows the stream, so file must stay alive as long as it does.
    TFileReader reader(file.get());
    return ReadBmpFile(reader, correctBmp);
}

uint64_t WriteBmpFile(TByteWriter& file, THandle bitmap, unsigned colourBits, bool compress)
{
    const QImage* image = GraphicsObjects().Bitmap(bitmap);
    if (!image)
        return 0;
    return WriteDib(file, DibOfBitmap(*image), TDibWriteOptions{colourBits, compress});
}

bool ReplaceFileWith(std::string_view name, const std::function<bool(TByteWriter&)>& write)
{
    const auto path = OsPath(name);
    if (!path)
        return false;
    std::filesystem::path beside = *path;
    // The same folder means the same file system, which rename needs in order to swap the file in
    // one step.
    beside += ".new~";
    bool written = false;
    {
        // The inner block ends the stream's life before the rename or removal below.
        TFilePointer file(std::fopen(beside.c_str(), "wb"));
        if (!file)
            return false;
        TFileWriter writer(file.get());
        // Buffered data may fail to reach the disk only when flushed, so the flush counts as part
        // of the write.
        written = write(writer) && std::fflush(file.get()) == 0;
    }
    std::error_code renameError;
    // The error_code overloads report failure as a value, so a refused rename leads to the
    // clean-up below and not to an exception.
    if (written)
        std::filesystem::rename(beside, *path, renameError);
    const bool replaced = written && !renameError;
    if (!replaced) {
        std::error_code ignored;
        std::filesystem::remove(beside, ignored);
    }
    return replaced;
}

uint64_t SaveImageFile(std::string_view name, THandle bitmap, bool replace, unsigned colourBits, bool compress)
{
    if (IsClipboardName(name)) {
        const QImage* image = GraphicsObjects().Bitmap(bitmap);
        if (!image || !QGuiApplication::clipboard())
            return 0;
        // Converted so that a mono bitmap also leaves as an ordinary colour picture.
        QGuiApplication::clipboard()->setImage(image->convertToFormat(QImage::Format_RGB32));
        return 1;
    }
    uint64_t bytes = 0;
    const auto write = [&](TByteWriter& writer) {
        // ReplaceFileWith sees only success or failure, so the byte count is carried out through
        // the captured variable. Zero bytes count as failure, which keeps the old file.
        bytes = WriteBmpFile(writer, bitmap, colourBits, compress);
        return bytes != 0;
    };
    if (replace)
        return ReplaceFileWith(name, write) ? bytes : 0;
    const TFilePointer file = OpenFileForWriting(name, true);
    if (!file)
        return 0;
    TFileWriter writer(file.get());
    return write(writer) && std::fflush(file.get()) == 0 ? bytes : 0;
}

}  // namespace kestrando

/*
 * Checks writing, reading and replacing bitmap files, and the operations that build masks, icons,
 * resized pictures and button faces. Bitmaps are handles in the shared GraphicsObjects() table,
 * which lends out the QImage behind a handle, so tests delete the handles they are done with. Most
 * file tests write to a memory writer or a temporary folder, read the bytes back and compare
 * pixels. An empty TPixelSet means that two pictures are equal.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImageReader>
#include <QTemporaryDir>

#include "native/os_paths.h"
#include "platform/bitmap_files.h"
#include "platform/bitmap_operations.h"
#include "platform/gc_wrappers.h"
#include "platform/graphics_objects.h"
#include "raster_test_support.h"

namespace kestrando {

namespace {

constexpr TColourValue White = Rgb(255, 255, 255);

// Gives pixel (x, y) the Logo colour (x + 3y) % 16. Sixteen colours fit even a 4-bit file without
// loss, and neighbours differ in both directions, so shifted columns or swapped rows are noticed.
// The caller deletes the handle.
THandle Colourful(int width, int height)
{
    QImage image = NewColourBitmap(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, DevicePixelOf(LogoColour(uint8_t((x + 3 * y) % 16)), false));
    return GcCreateDIBitmap(image);
}

// Reads the bytes with Qt's own BMP decoder, as a check independent of ReadBmpFile. If decoding
// fails the image is null, and the caller's size comparison fails.
QImage Decoded(const std::vector<uint8_t>& bytes)
{
    QByteArray data(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    QBuffer buffer(&data);
    QImageReader reader(&buffer, "bmp");
    return reader.read().convertToFormat(QImage::Format_RGB32);
}

TEST(BitmapFiles, QtDecodesWhatWeWriteToTheSamePixels)
{
    EnsureGuiApplication();
    // A width of 33 makes row padding matter: a 4-bit row needs 17 bytes and is stored in 20, a
    // 24-bit row needs 99 and takes 100.
    const THandle bitmap = Colourful(33, 41);
    const QImage& original = *GraphicsObjects().Bitmap(bitmap);
    for (const auto& [bits, compress] : {std::pair{24u, false}, {8u, false}, {4u, false}, {4u, true}}) {
        TMemoryWriter writer;
        ASSERT_NE(WriteBmpFile(writer, bitmap, bits, compress), 0u);
        const QImage decoded = Decoded(writer.Bytes());
        ASSERT_EQ(decoded.size(), original.size()) << bits;
        EXPECT_EQ(ChangedPixels(original, decoded), TPixelSet{}) << bits << " " << compress;
        TMemoryReader reader(writer.Bytes());
        const THandle back = ReadBmpFile(reader);
        ASSERT_NE(back, 0);
        EXPECT_EQ(ChangedPixels(original, *GraphicsObjects().Bitmap(back)), TPixelSet{});
        DeleteObject(back);
    }
    DeleteObject(bitmap);
}

TEST(BitmapFiles, MonoBitmapsStayMono)
{
    EnsureGuiApplication();
    // Each row takes two bytes, with the leftmost pixel in the highest bit: 0xA0 gives 1 0 1 and
    // 0x40 gives 0 1 0.
    const uint8_t rows[] = {0xA0, 0, 0x40, 0};
    const THandle mono = GcCreateBitmap(3, 2, 1, 1, rows);
    TMemoryWriter writer;
    // Although 24 bits are requested, the file has one bit per pixel: 54 bytes of headers, two
    // palette entries of 4 bytes and two rows padded to 4 bytes.
    ASSERT_EQ(WriteBmpFile(writer, mono, 24), 54u + 8 + 8);
    TMemoryReader reader(writer.Bytes());
    const THandle back = ReadBmpFile(reader);
    const QImage* image = GraphicsObjects().Bitmap(back);
    ASSERT_TRUE(image && IsMonoBitmap(*image));
    EXPECT_EQ(ChangedPixels(*GraphicsObjects().Bitmap(mono), *image), TPixelSet{});
    DeleteObject(mono);
    DeleteObject(back);
}

TEST(BitmapFiles, AFailedReplacementKeepsTheOldFile)
{
    QTemporaryDir dir;
    const std::string name = NameFromOsPath(std::filesystem::path(dir.filePath("old.bmp").toStdString()));
    ASSERT_TRUE(ReplaceFileWith(name, [](TByteWriter& w) { return w.Write(std::vector<uint8_t>{'o', 'l', 'd'}); }));
    // The callback has already written a byte when it returns false, so this shows that nothing
    // reaches the old file before success is reported.
    EXPECT_FALSE(ReplaceFileWith(name, [](TByteWriter& w) {
        w.Write(std::vector<uint8_t>{'n'});
        return false;
    }));
    QFile file(dir.filePath("old.bmp"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("old"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
}

TEST(BitmapFiles, AReplacementThatCannotTakeThePlaceFails)
{
    QTemporaryDir dir;
    // A folder occupies the name. The callback succeeds, but a file cannot be moved over a folder,
    // and the temporary file must be gone afterwards.
    ASSERT_TRUE(QDir(dir.path()).mkdir("taken.bmp"));
    const std::string name = NameFromOsPath(std::filesystem::path(dir.filePath("taken.bmp").toStdString()));
    EXPECT_FALSE(ReplaceFileWith(name, [](TByteWriter& w) { return w.Write(std::vector<uint8_t>{'n'}); }));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 0);
}

TEST(BitmapFiles, SavesBySizeAndAppends)
{
    EnsureGuiApplication();
    QTemporaryDir dir;
    const std::string name = NameFromOsPath(std::filesystem::path(dir.filePath("two.bmp").toStdString()));
    const THandle bitmap = Colourful(5, 5);
    // Five 24-bit pixels take 15 bytes, padded to 16, so 54 + 5 * 16 = 134. The flag true starts
    // the file anew; false in the next call appends.
    EXPECT_EQ(SaveImageFile(name, bitmap, true, 24), 134u);
    // The 4-bit file has 16 palette entries of 4 bytes and five rows of 3 bytes, each padded to 4.
    EXPECT_EQ(SaveImageFile(name, bitmap, false, 4), 54u + 64 + 20);
    const TFilePointer file = OpenFileForReading(name);
    TFileReader reader(file.get());
    EXPECT_EQ(reader.Size(), 134u + 138);
    // Reading leaves the reader just behind the first picture, so the second call finds the
    // appended one.
    const THandle first = ReadBmpFile(reader);
    const THandle second = ReadBmpFile(reader);
    EXPECT_NE(first, 0);
    EXPECT_NE(second, 0);
    const THandle loaded = LoadBitmapFile(name);
    EXPECT_EQ(ChangedPixels(*GraphicsObjects().Bitmap(bitmap), *GraphicsObjects().Bitmap(loaded)), TPixelSet{});
    for (THandle h : {bitmap, first, second, loaded})
        DeleteObject(h);
}

TEST(BitmapFiles, ClipboardBitmapsGoAndCome)
{
    EnsureGuiApplication();
    const THandle bitmap = Colourful(4, 3);
    // The name stands for the clipboard in either case, and the result is 1 instead of a number of
    // bytes.
    EXPECT_EQ(SaveImageFile("CLIPBOARD", bitmap, true, 24), 1u);
    const THandle back = LoadBitmapFile("clipboard");
    ASSERT_NE(back, 0);
    EXPECT_EQ(ChangedPixels(*GraphicsObjects().Bitmap(bitmap), *GraphicsObjects().Bitmap(back)), TPixelSet{});
    DeleteObject(bitmap);
    DeleteObject(back);
}

TEST(BitmapFiles, PicturesBeyondTheFreeBudgetAreRefusedBeforeDecoding)
{
    EnsureGuiApplication();
    const THandle bitmap = Colourful(100, 100);
    TMemoryWriter writer;
    ASSERT_NE(WriteBmpFile(writer, bitmap, 4, true), 0u);
    DeleteObject(bitmap);
    const size_t budget = GraphicsObjects().Budget();
    // Decoded, the picture needs 100 * 100 * 4 = 40000 bytes and one byte less is free. The small
    // compressed file would fit, so the decoded size must be what counts.
    GraphicsObjects().SetBudget(GraphicsObjects().Used() + 100 * 100 * 4 - 1);
    TMemoryReader reader(writer.Bytes());
    EXPECT_EQ(ReadBmpFile(reader), 0);
    // The table is shared, so the old budget has to return before other tests create bitmaps.
    GraphicsObjects().SetBudget(budget);
}

TEST(BitmapOperations, MasksAreWhereThePictureIsWhite)
{
    EnsureGuiApplication();
    QImage image = FilledImage(9, 2, White);
    image.setPixel(3, 1, DevicePixelOf(LogoColour(4), false));
    const THandle mask = MakeMaskBitmap(GcCreateDIBitmap(image));
    const QImage* m = GraphicsObjects().Bitmap(mask);
    ASSERT_TRUE(m && IsMonoBitmap(*m));
    EXPECT_EQ(PixelAt(*m, 3, 1), 0u);
    EXPECT_EQ(PixelAt(*m, 2, 1), White);
    // A bitmap that is already mono comes back as the same handle, so there is just one to delete.
    EXPECT_EQ(MakeMaskBitmap(mask), mask);
    DeleteObject(mask);
}

TEST(BitmapOperations, MaskedPicturesAndIconsComeFromTwoBmps)
{
    EnsureGuiApplication();
    QImage picture = FilledImage(2, 1, 0);
    picture.setPixel(0, 0, DevicePixelOf(LogoColour(4), false));
    const THandle colour = GcCreateDIBitmap(picture);
    // 0x40 makes the left mask pixel black and the right one white. Black keeps the picture; white
    // shows the background colour passed to ReadMaskedBitmap.
    const uint8_t maskRows[] = {0x40, 0};
    const THandle mask = GcCreateBitmap(2, 1, 1, 1, maskRows);
    TMemoryWriter writer;
    WriteBmpFile(writer, colour, 24);
    WriteBmpFile(writer, mask, 1);
    TMemoryReader reader(writer.Bytes());
    const THandle masked = ReadMaskedBitmap(reader, LogoColour(14));
    const QImage* m = GraphicsObjects().Bitmap(masked);
    ASSERT_TRUE(m);
    EXPECT_EQ(PixelAt(*m, 0, 0), LogoColour(4));
    EXPECT_EQ(PixelAt(*m, 1, 0), LogoColour(14));
    TMemoryReader again(writer.Bytes());
    const THandle icon = ReadIconFromFile(again);
    ASSERT_NE(icon, 0);
    EXPECT_EQ(GraphicsObjects().KindOf(icon), TObjectKind::Icon);
    // The first file takes 54 + 8 = 62 bytes, so 80 bytes hold it completely but end inside the
    // headers of the mask.
    const std::vector<uint8_t> cut(writer.Bytes().begin(), writer.Bytes().begin() + 80);
    TMemoryReader junk(cut);
    EXPECT_EQ(ReadIconFromFile(junk), 0);
    for (THandle h : {colour, mask, masked, icon})
        DeleteObject(h);
}

TEST(BitmapOperations, ResizingCutsOrExtends)
{
    EnsureGuiApplication();
    THandle bitmap = GcCreateDIBitmap(FilledImage(4, 4, White));
    // The handle is passed by reference, so look the image up again afterwards. Column 3 survives
    // from the old picture, column 4 is new and black.
    ResizeBitmap(bitmap, 6, 2);
    const QImage* image = GraphicsObjects().Bitmap(bitmap);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), QSize(6, 2));
    EXPECT_EQ(PixelAt(*image, 3, 1), White);
    EXPECT_EQ(PixelAt(*image, 4, 1), 0u);
    DeleteObject(bitmap);
}

TEST(BitmapOperations, ButtonFaces)
{
    EnsureGuiApplication();
    const THandle picture = GcCreateDIBitmap(FilledImage(300, 10, LogoColour(4)));
    std::array<THandle, 2> faces{picture, picture};
    int width = 0, height = 0;
    // The faces replace the two handles in the array. A width of 300 is cut to 255, and a height
    // of 10 grows to 19.
    MakeButtonFaces(width, height, faces, 300, 10, true);
    EXPECT_EQ(width, 255);
    EXPECT_EQ(height, 19);
    const QImage* raised = GraphicsObjects().Bitmap(faces[0]);
    const QImage* pressed = GraphicsObjects().Bitmap(faces[1]);
    ASSERT_TRUE(raised && pressed);
    EXPECT_EQ(PixelAt(*raised, 0, 0), 0u);
    EXPECT_EQ(PixelAt(*raised, 1, 1), White);
    EXPECT_EQ(PixelAt(*raised, 2, 2), White);
    // (253, 17) lies one pixel inside the bottom right corner. The raised face is light at the top
    // left and grey here; the pressed face swaps the two.
    EXPECT_EQ(PixelAt(*raised, 253, 17), Rgb(128, 128, 128));
    EXPECT_EQ(PixelAt(*pressed, 1, 1), Rgb(128, 128, 128));
    EXPECT_EQ(PixelAt(*pressed, 253, 17), White);
    EXPECT_EQ(PixelAt(*pressed, 252, 15), LogoColour(4));
    for (THandle h : {picture, faces[0], faces[1]})
        DeleteObject(h);
}

}  // namespace

}  // namespace kestrando

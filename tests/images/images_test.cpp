// Image values, the image language and page pictures over the interpreter
// and a real graphics window, offscreen.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <memory>

#include "graphics/graph_window.h"
#include "graphics/images/image_commands.h"
#include "graphics/images/image_files.h"
#include "graphics/images/image_primitives.h"
#include "graphics/images/phase_bitmaps.h"
#include "graphics/images/phase_drawing.h"
#include "graphics/page_pictures.h"
#include "graphics/turtle_shape.h"
#include "interpreter/io/clipboard_bridge.h"
#include "interpreter/values/words.h"
#include "interpreter/workspace/workspace.h"
#include "native/os_paths.h"
#include "platform/bitmap_files.h"
#include "platform/bitmap_operations.h"
#include "platform/codec/lgw_format.h"
#include "platform/gc_wrappers.h"
#include "platform/graphics_objects.h"
#include "tests/graphics/turtle_fixture.h"

namespace kestrando {

namespace {

// Adds a real graphics window of 100 by 80 picture pixels, the image primitives and a temporary
// folder to the turtle fixture. Tests drive the image language through Logo lines or call the file
// and drawing functions directly, then look at sizes, pixels and object counts.
class ImagesTest : public turtle_test::TurtleTest {
protected:
    void SetUp() override
    {
        TurtleTest::SetUp();
        frame = std::make_unique<QWidget>();
        frame->resize(400, 300);
        frame->show();
        window.reset(CreateGraphWindow(frame.get()));
        ASSERT_NE(window, nullptr);
        window->show();
        ASSERT_TRUE(window->ResizePicture(PageWidth, PageHeight, false));
        window->resize(PageWidth + 2, PageHeight + 2);
        // Delivers the pending show and resize events, so that the tests start from a settled
        // window.
        QCoreApplication::processEvents();
        InstallImagePrimitives();
    }

    void TearDown() override
    {
        // The window goes before the frame it was created in. A Qt parent deletes its remaining
        // children, and the window's own pointer would then delete it a second time.
        window.reset();
        frame.reset();
        TurtleTest::TearDown();
    }

    // Turns a file name in the temporary folder into the name form that the Logo file functions
    // take.
    std::string Name(const char* file) const
    {
        return NameFromOsPath(std::filesystem::path(folder.filePath(file).toStdString()));
    }

    // A 30 x 30 bitmap file: pixel (x, y) is Logo colour (x + y) % 16.
    std::string Picture30()
    {
        QImage image = NewColourBitmap(30, 30);
        // Diagonal colour bands make a shift by a pixel visible in either direction.
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 30; ++x)
                image.setPixel(x, y, DevicePixelOf(LogoColour(uint8_t((x + y) % 16)), false));
        const THandle bitmap = GcCreateDIBitmap(image);
        const std::string name = Name("picture.bmp");
        EXPECT_NE(SaveImageFile(name, bitmap, true, 24), 0u);
        // The bitmap handle belongs to this function, and the file no longer needs it once saved.
        DeleteObject(bitmap);
        return name;
    }

    static constexpr int PageWidth = 100;
    static constexpr int PageHeight = 80;
    std::unique_ptr<QWidget> frame;
    std::unique_ptr<TGraphWindow> window;
    QTemporaryDir folder;
};

TEST_F(ImagesTest, APictureAtANegativePointIsCutAtTheTopAndLeft)
{
    const std::string name = Picture30();
    window->Picture().fill(0xFFFFFFFFu);
    // The rectangle is in page coordinates with right and bottom included. Bitmap pixel (5, 8)
    // therefore lands on page pixel (0, 0) with colour 13, and (19, 19) lands on (14, 11) with
    // colour 38 % 16 = 6.
    const TPictureRect part{-5, -8, 14, 11};
    ASSERT_TRUE(LoadScreenPicture(&part, name, 0));
    const QImage& page = window->Picture();
    EXPECT_EQ(ColourOfDevicePixel(page.pixel(0, 0), false), LogoColour(13));   // (5, 8)
    EXPECT_EQ(ColourOfDevicePixel(page.pixel(14, 11), false), LogoColour(6));  // (19, 19)
    // Had the bitmap been drawn past the part, colour 28 % 16 = 12 would stand here instead of the
    // white fill.
    EXPECT_EQ(ColourOfDevicePixel(page.pixel(15, 0), false), LogoColour(15));  // beyond the part
    EXPECT_EQ(ColourOfDevicePixel(page.pixel(0, 12), false), LogoColour(15));
}

TEST_F(ImagesTest, AWholePageLoadOfJunkKeepsThePage)
{
    const std::string junk = Name("junk.bmp");
    {
        // The inner scope closes the file, so its bytes are on disk before it is loaded. They
        // begin with the bitmap signature, and the failure has to come from what follows it.
        TFilePointer file = OpenFileForWriting(junk, false);
        std::fputs("BM not a bitmap", file.get());
    }
    window->Picture().fill(DevicePixelOf(LogoColour(4), false));
    EXPECT_FALSE(LoadScreenPicture(nullptr, junk, 0));
    EXPECT_EQ(window->PictureWidth(), PageWidth);
    EXPECT_EQ(ColourOfDevicePixel(window->Picture().pixel(3, 3), false), LogoColour(4));
    // The same call with a good file gives the page the size of the picture, which shows that the
    // width kept above is due to the failure.
    ASSERT_TRUE(LoadScreenPicture(nullptr, Picture30(), 0));
    EXPECT_EQ(window->PictureWidth(), 30);
}

TEST_F(ImagesTest, SavedRectanglesReadBack)
{
    window->Picture().fill(DevicePixelOf(LogoColour(2), false));
    const std::string name = Name("rect.bmp");
    // Both corners are included: 4 to 13 is 10 pixels wide and 5 to 9 is 5 high.
    ASSERT_TRUE(SaveScreenRect({4, 5, 13, 9}, name));
    const THandle bitmap = LoadBitmapFile(name);
    int width = 0, height = 0;
    ASSERT_TRUE(GetBitmapSize(bitmap, width, height));
    EXPECT_EQ(width, 10);
    EXPECT_EQ(height, 5);
    DeleteObject(bitmap);
}

TEST_F(ImagesTest, ABudgetTooSmallForANewPhaseIsError261AndLeaksNothing)
{
    const size_t objects = GraphicsObjects().Count();
    const size_t budget = GraphicsObjects().Budget();
    // Leaves so little room that a 255 by 255 phase cannot be made. The old budget is put back
    // before the count is compared, and an equal count means that the failed command released
    // whatever it had created.
    GraphicsObjects().SetBudget(GraphicsObjects().Used() + 1000);
    EXPECT_EQ(Run("make \"p (image [255 255] \"NEW)"), 261);
    GraphicsObjects().SetBudget(budget);
    EXPECT_EQ(GraphicsObjects().Count(), objects);
}

TEST_F(ImagesTest, DestroyedPhasesShowNothingAndBorrowersBecomeEmpty)
{
    EXPECT_EQ(Show("imagesize (image (image [3 2] \"NEW) [1 1] \"RES)"), "[1 1]");
    ASSERT_EQ(Run("make \"p (image 4 \"RCO [3 2] \"NEW)"), 0);
    // Destroying reaches the image held by the variable too: afterwards :p has no size, and
    // reading a pixel of it gives -1.
    EXPECT_EQ(Show("(image :p :p \"DESTROY)"), Show("emptyimage"));
    EXPECT_EQ(Show("imagesize :p"), "[0 0]");
    EXPECT_EQ(Show("(image :p [1 1] \"GET)"), "-1");
}

TEST_F(ImagesTest, PutLaysTheTopPhaseOnTheHotSpot)
{
    ASSERT_EQ(Run("make \"a (image 15 \"RCO [0 0 5 5] \"NEW)"), 0);
    // The four numbers are the hot spot and then the size. With its hot spot at (-1, -1), b starts
    // one pixel right of and below the hot spot of a, so it covers 1 to 2 each way: (1, 1) is b
    // and (3, 3) is still a.
    ASSERT_EQ(Run("make \"b (image 4 \"RCO [-1 -1 2 2] \"NEW)"), 0);
    EXPECT_EQ(Show("(image :a :b \"PUT [1 1] \"GET)"), "4");
    EXPECT_EQ(Show("(image :a :b \"PUT [3 3] \"GET)"), "15");
    EXPECT_EQ(Show("imagesize (image :b :a \"UPU)"), "[5 5]");
    // The small phase covers columns 9 and 10 relative to a, so the union is 11 wide, while the
    // height stays 5.
    EXPECT_EQ(Show("imagesize (image (image 4 \"RCO [-9 0 2 2] \"NEW) :a \"UPU)"), "[11 5]");
}

TEST_F(ImagesTest, PaintingCommands)
{
    ASSERT_EQ(Run("make \"w (image 15 \"RCO [5 5] \"NEW)"), 0);
    // Operands come before the command that uses them. REP exchanges the LCO colour, here 15, for
    // the RCO colour, here 1.
    EXPECT_EQ(Show("(image :w 15 \"LCO 1 \"RCO \"REP [2 2] \"GET)"), "1");
    // The fill starts at (2, 2) and must spread to the far corner (0, 4).
    EXPECT_EQ(Show("(image :w 4 \"LCO [2 2] \"FIL [0 4] \"GET)"), "4");
    EXPECT_EQ(Show("(image :w \"UBU [0 0] \"GET)"), "15");
    EXPECT_EQ(Show("(image :w \"DBU [4 4] \"GET)"), "15");
    EXPECT_EQ(Show("(image :w \"DBU [0 0] \"GET)"), "8");
    // A colour outside the sixteen numbered ones is read back as its three components.
    EXPECT_EQ(Show("(image :w [10 20 30] \"LCO 3 \"WID [0 0 5 5] \"ELL [2 2] \"GET)"), "[10 20 30]");
    // -1 and -2 are not colours from the palette, but they survive drawing and are read back as
    // the same numbers.
    EXPECT_EQ(Show("(image :w -1 \"LCO [0 0 5 0] \"LIN [2 0] \"GET)"), "-1");
    EXPECT_EQ(Show("(image :w -2 \"LCO [0 0 5 0] \"LIN [2 0] \"GET)"), "-2");
    EXPECT_EQ(Show("(image (image -1 \"RCO [5 5] \"NEW) -2 \"LCO [0 0 5 0] \"LIN [2 0] \"GET)"), "-2");
    // A colour list of two numbers and a fill point of three fail with different errors, 5634 and
    // 2.
    EXPECT_EQ(Run("show (image :w [1 2] \"LCO)"), 5634);
    EXPECT_EQ(Run("show (image :w [1 2 3] \"FIL)"), 2);
    // A colour number that is too large raises no error and reads back as 15.
    EXPECT_EQ(Show("(image 99 \"RCO [1 1] \"NEW [0 0] \"GET)"), "15");
}

TEST_F(ImagesTest, FortyOneOperandsAreTooMany)
{
    std::string line = "show (image";
    for (int n = 0; n < 41; ++n)
        line += " 1";
    // The operands are plain numbers without a command, so the count is what gets refused.
    EXPECT_EQ(Run(line + ")"), 2053);
}

TEST_F(ImagesTest, HugeAnglesAndFactorsEnd)
{
    ASSERT_EQ(Run("make \"p (image 4 \"RCO [7 3] \"NEW)"), 0);
    // 1e4000 lies beyond the largest double, and turning it down in steps of 360 would not end. A
    // size list of two items is enough to show that the command finished.
    EXPECT_EQ(Show("count imagesize (image :p 1e4000 \"ROT)"), "2");
    EXPECT_EQ(Show("count imagesize (image :p -1e300 \"TIL)"), "2");
    // Each side is capped at 255. A negative factor scales by its magnitude, 7 * 2 by 3 * 2, and
    // factor 0 gives an empty image.
    EXPECT_EQ(Show("imagesize (image :p 1e30 \"RES)"), "[255 255]");
    EXPECT_EQ(Show("imagesize (image :p -2 \"RES)"), "[14 6]");
    EXPECT_EQ(Show("imagesize (image :p 0 \"RES)"), "[0 0]");
}

TEST_F(ImagesTest, OpaqueMasksAreDroppedFromTheOutput)
{
    ASSERT_EQ(Run("make \"p (image 4 \"RCO [2 2] \"NEW)"), 0);
    ASSERT_EQ(Run("make \"q (image -1 \"RCO [2 2] \"NEW)"), 0);
    // Reads the mask handle of the first phase straight from the variable's value. Zero means that
    // no mask is kept, as for the fully opaque p; the see-through q has to keep its mask.
    const auto maskOf = [](std::string_view name) {
        const TValue image = Symbol(FindWord(name)).Value;
        return ImagePhase(ArrayItem(image, 1)).MaskBitmap;
    };
    EXPECT_EQ(maskOf("p"), 0);
    EXPECT_NE(maskOf("q"), 0);
}

// A clipboard of registered formats in memory.
struct TMemoryClipboard final : TClipboardService {
    // Hands out the same number for every name, which suffices while a single format is in use.
    uint16_t RegisterFormat(std::string_view) override { return 0xC001; }
    std::optional<std::string> GetData(uint16_t format) override
    {
        // Data is given out only under the format it was stored with, and nothing matches before
        // the first SetData except format 0.
        if (format != held)
            return std::nullopt;
        return data;
    }
    bool SetData(uint16_t format, std::string_view bytes, bool) override
    {
        held = format;
        data = bytes;
        return true;
    }
    uint16_t held = 0;
    std::string data;
};

TEST_F(ImagesTest, TheItemViewCopiesAnImageToTheClipboard)
{
    TMemoryClipboard clipboard;
    InstallClipboardService(&clipboard);
    // Registration has to follow the installation, so that the format number comes from this
    // clipboard.
    RegisterLgwClipboardFormat();
    ASSERT_EQ(Run("make \"p (image 4 \"RCO [3 2] \"NEW)"), 0);
    CopyImageToClipboard(Symbol(FindWord("p")).Value);
    EXPECT_EQ(ErrorCode, 0);
    EXPECT_EQ(Show("imagesize loadimage \"clipboard []"), "[3 2]");
    // The format still matches, so the loader gets the bytes and must reject their content with
    // 1050.
    clipboard.data = "junk";
    EXPECT_EQ(Run("show loadimage \"clipboard []"), 1050);
    // The clipboard is a local object, and the installed pointer must not outlive it.
    InstallClipboardService(nullptr);
}

TEST_F(ImagesTest, PhaseRowsAreMeasuredAndDrawn)
{
    ASSERT_EQ(Run("make \"r (word (image 4 \"RCO [3 2] \"NEW) (image 2 \"RCO [5 4] \"NEW))"), 0);
    const TValue row = Symbol(FindWord("r")).Value;
    int width = 0, height = 0;
    MeasureImagePhases(row, 2, width, height);
    // Phases sit in cells as wide as the widest one, so two of them take 2 * 5 = 10 pixels and not
    // 3 + 5 = 8.
    EXPECT_EQ(width, 10);
    EXPECT_EQ(height, 4);
    QImage target = NewColourBitmap(20, 10);
    target.fill(0xFFFFFFFFu);
    TDrawContext dc(&target);
    DrawImagePhases(dc, 1, 1, 2, row, 1, 9);
    EXPECT_EQ(ColourOfDevicePixel(target.pixel(1, 1), false), LogoColour(4));
    // The first phase covers columns 1 to 3 of its cell, which starts at 1, and the rest of that
    // cell stays white. The second cell starts at 1 + 5 = 6.
    EXPECT_EQ(ColourOfDevicePixel(target.pixel(4, 1), false), LogoColour(15));
    EXPECT_EQ(ColourOfDevicePixel(target.pixel(6, 4), false), LogoColour(2));
}

TEST_F(ImagesTest, TheBuiltinShapeIsAnImageFileOfSmallPhases)
{
    const std::vector<uint8_t> file = BuiltinShapeFile();
    TMemoryReader in(file);
    TLgwReader reader(in);
    uint16_t count = 0;
    ASSERT_TRUE(reader.ReadCount(count));
    ASSERT_EQ(count, 24);
    for (unsigned k = 0; k < count; ++k) {
        TLgwEntry entry;
        ASSERT_TRUE(reader.ReadEntry(entry));
        // A short entry begins with its own size as a 16-bit number.
        EXPECT_EQ(Get16(&file[size_t(entry.Start)]), entry.Size) << "short entry " << k;
        EXPECT_LE(entry.Width, 19);
        EXPECT_LE(entry.Height, 19);
        // In a bitmap file the bits per pixel stand at offset 28, after the 14-byte file header
        // and 14 bytes of the info header. The colour bitmap has 4 bits, and the mask, which
        // follows it directly, has 1.
        EXPECT_EQ(Get16(&file[size_t(entry.BitmapStart) + 28]), 4);
        EXPECT_EQ(Get16(&file[size_t(entry.BitmapStart + entry.BitmapSize) + 28]), 1);
        // Moves to the next entry. After the last one nothing may be left over in the file.
        ASSERT_TRUE(in.Seek(entry.End()));
    }
    EXPECT_EQ(in.Left(), 0u);
    // Heading north the tail is the lowest point of the shape.
    const TValue shape = Turtle(TurtleTemplate).Shape;
    ASSERT_EQ(PhaseCount(shape), 24u);
    // Phases are counted from 1, and the first is the one for heading north.
    const TPhaseData north = PhaseData(PhaseOf(shape, 1));
    EXPECT_EQ(north.HotX, 9);
    EXPECT_GT(north.HotY, 9);
    EXPECT_EQ(ColourOfDevicePixel(PhaseColourImage(PhaseOf(shape, 1))->pixel(9, 9), false), LogoColour(2));
}

TEST_F(ImagesTest, AnImageBecomesTheMouseCursor)
{
    ASSERT_EQ(Run("setmc getimage [3 3 3 3]"), 0);
    EXPECT_EQ(window->cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(window->cursor().hotSpot(), QPoint(3, 3));
    // Of two images, the first is the cursor for a released button and the second for a pressed
    // one; their hot spots tell them apart.
    ASSERT_EQ(Run("setmc (word getimage [1 1 1 1] getimage [0 0 0 0])"), 0);
    EXPECT_EQ(window->cursor().hotSpot(), QPoint(1, 1));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // sendEvent returns after the handler has run, so the cursor can be checked at once.
    QCoreApplication::sendEvent(window.get(), &press);
    EXPECT_EQ(window->cursor().hotSpot(), QPoint(0, 0));
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(window.get(), &release);
    EXPECT_EQ(window->cursor().hotSpot(), QPoint(1, 1));
    ASSERT_EQ(Run("setmc 2"), 0);
    EXPECT_EQ(window->cursor().shape(), Qt::CrossCursor);
    EXPECT_EQ(Run("setmc 16"), 6);
    ASSERT_EQ(Run("setmc emptyimage"), 0);
    EXPECT_EQ(window->MouseCursorNumber(), 11) << "the empty cursor";
    // An unset bit of the mask converts to white, so a white pixel here means that nothing is
    // shown.
    EXPECT_EQ(window->cursor().mask().toImage().convertToFormat(QImage::Format_Grayscale8).pixel(0, 0),
              qRgb(255, 255, 255))
        << "shows nothing";
}

TEST_F(ImagesTest, ATurtleWearingADestroyedImageShowsNothing)
{
    window->Picture().fill(0xFFFFFFFFu);
    ASSERT_EQ(Run("make \"s (image 4 \"RCO [9 9] \"NEW) setshape :s st"), 0);
    window->Paint({0, 0, PageWidth, PageHeight});
    // Home is the middle of the page, and the scroll origin converts it to window coordinates.
    const int cx = PageWidth / 2 - window->ScrollOrigin().X, cy = PageHeight / 2 - window->ScrollOrigin().Y;
    EXPECT_EQ(ColourOfDevicePixel(window->WindowImage().pixel(cx + 2, cy + 2), false), LogoColour(4));
    // Hiding and showing the turtle makes it draw again with the image that is now destroyed, and
    // the page's white must show through.
    ASSERT_EQ(Run("(image :s \"DESTROY) ht st"), 0);
    window->Paint({0, 0, PageWidth, PageHeight});
    EXPECT_EQ(ColourOfDevicePixel(window->WindowImage().pixel(cx + 2, cy + 2), false), LogoColour(15));
}

TEST_F(ImagesTest, BitmapsAreDrawnWithARasterOperation)
{
    QImage target = NewColourBitmap(4, 4);
    target.fill(DevicePixelOf(LogoColour(15), false));
    QImage red = NewColourBitmap(2, 2);
    red.fill(DevicePixelOf(LogoColour(4), false));
    const THandle bitmap = GcCreateDIBitmap(red);
    TDrawContext dc(&target);
    // White has all its bits set, so And leaves the source colour 4 as it is. Pixel (0, 0) lies
    // outside the 2 by 2 bitmap placed at (1, 1).
    DrawBitmapViaDib(dc, bitmap, 1, 1, TBlitOp::And);
    EXPECT_EQ(ColourOfDevicePixel(target.pixel(1, 1), false), LogoColour(4));
    EXPECT_EQ(ColourOfDevicePixel(target.pixel(0, 0), false), LogoColour(15));
    DeleteObject(bitmap);
}

TEST_F(ImagesTest, LoadedBitmapsAreCutTo255)
{
    window->ResizePicture(300, 20, false);
    const std::string name = Name("wide.bmp");
    ASSERT_TRUE(SaveScreenRect({0, 0, 299, 9}, name));
    // The path goes in through a variable, so the Logo line need not spell out its characters.
    SetVariable(MakeWord(name), "n");
    // 300 columns were saved and 255 arrive, while the height of 10 stays, so the two sides are
    // limited separately.
    EXPECT_EQ(Show("imagesize loadbitmap :n"), "[255 10]");
}

TEST_F(ImagesTest, PreviewsAndPhaseTablesOfAFile)
{
    const std::string name = Name("three.lgw");
    SetVariable(MakeWord(name), "n");
    ASSERT_EQ(Run("saveimage (list :n \"note) (word (image 4 \"RCO [3 2] \"NEW) (image -1 \"RCO [5 4] \"NEW) "
                  "(image 2 \"RCO [1 1] \"NEW))"),
              0);
    TImagePreview preview;
    ASSERT_TRUE(ReadImagePreview(name, preview, true));
    EXPECT_EQ(preview.Phases, 3u);
    // The size reported is that of the first phase, 3 by 2, not of the largest.
    EXPECT_EQ(preview.Width, 3);
    EXPECT_EQ(LgwComment, "note");
    // The preview's bitmap passes to the caller, which has to delete it; the same goes for the
    // table's bitmaps below.
    DeleteObject(preview.Colour);
    TPhaseTable table;
    ASSERT_TRUE(ReadPhaseTable(name, table, false));
    ASSERT_EQ(table.Count, 3u);
    EXPECT_EQ(table.Entries[1].Height, 4);
    // Entries count from 0 here, so this is the second phase, the see-through one, and the only
    // one of the two checked with a mask.
    EXPECT_NE(table.Entries[1].Mask, 0);
    EXPECT_EQ(table.Entries[0].Mask, 0);
    for (unsigned k = 0; k < table.Count; ++k) {
        DeleteObject(table.Entries[k].Colour);
        DeleteObject(table.Entries[k].Mask);
    }
    EXPECT_FALSE(ReadImagePreview(Name("none.lgw"), preview, true));
}

TEST_F(ImagesTest, PhaseTablesAsCursorsHoldTheCursorPlanes)
{
    ASSERT_EQ(Run("make \"c (word (image 15 \"RCO [3 2] \"NEW) (image 4 \"RCO [2 2] \"NEW))"), 0);
    TPhaseTable table;
    // With true as the last argument, the phases are converted to 32 by 32 cursor planes in new
    // bitmaps.
    ASSERT_TRUE(ReadPhaseTableOfName(MakeWord("c"), table, true));
    ASSERT_EQ(table.Count, 2u);
    // Reads a plane's pixel as grey, 255 for a set bit and 0 for a clear one.
    auto at = [](THandle bitmap, int x, int y) { return qGray(GraphicsObjects().Bitmap(bitmap)->pixel(x, y)); };
    const TPhasePreview& white = table.Entries[0];
    EXPECT_EQ(white.Width, 32);
    EXPECT_EQ(white.Height, 32);
    EXPECT_EQ(at(white.Colour, 0, 0), 255) << "white sets the XOR plane";
    EXPECT_EQ(at(white.Mask, 0, 0), 0) << "and clears the AND plane";
    EXPECT_EQ(at(white.Colour, 10, 10), 0) << "beyond the picture the screen stays";
    EXPECT_EQ(at(white.Mask, 10, 10), 255);
    EXPECT_EQ(at(table.Entries[1].Colour, 0, 0), 0) << "colour 4 leaves the screen";
    EXPECT_EQ(at(table.Entries[1].Mask, 0, 0), 255);
    TPhaseTable own;
    // With false the table lends the phase's own bitmaps in their own size. They still belong to
    // the image, so just the converted table is deleted below.
    ASSERT_TRUE(ReadPhaseTableOfName(MakeWord("c"), own, false));
    EXPECT_NE(own.Entries[0].Colour, white.Colour);
    EXPECT_EQ(GraphicsObjects().Bitmap(own.Entries[0].Colour)->size(), QSize(3, 2)) << "the phase keeps its bitmaps";
    for (unsigned k = 0; k < table.Count; ++k) {
        DeleteObject(table.Entries[k].Colour);
        DeleteObject(table.Entries[k].Mask);
    }
}

TEST_F(ImagesTest, TextPhasesUseTheFontSettings)
{
    // An empty list puts the font settings back to their defaults. The settings outlast the call,
    // so this makes the first measurement independent of earlier commands.
    ASSERT_EQ(Run("(image [] \"FON)"), 0);
    const std::string small = Show("imagesize (image 0 \"LCO [Hello] \"TEX)");
    ASSERT_EQ(Run("(image [Sans 30 700 1] \"FON)"), 0);
    EXPECT_EQ(ImageCommandState.Face, "Sans");
    EXPECT_EQ(ImageCommandState.Size, 30);
    EXPECT_TRUE(ImageCommandState.Italic);
    // Text sizes depend on the fonts installed, so the test asks for a difference and not for
    // fixed numbers.
    EXPECT_NE(Show("imagesize (image 0 \"LCO [Hello] \"TEX)"), small);
    // The list may hold face, size, weight and italic; a fifth item is an error.
    EXPECT_EQ(Run("(image [Sans 30 700 1 2] \"FON)"), 2);
    EXPECT_EQ(Show("imagesize (image 0 \"LCO [] \"TEX)"), "[0 0]");
}

}  // namespace

}  // namespace kestrando

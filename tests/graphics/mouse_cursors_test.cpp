// The graphics window's mouse cursors: numbered cursors, cursors made from
// pictures, and the cursor of each mouse state, on the real window.

#include <gtest/gtest.h>

#include <QBitmap>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

#include <memory>
#include <optional>

#include "graphics/graph_window.h"
#include "graphics/mouse_cursors.h"
#include "interpreter/base/error_codes.h"
#include "interpreter/base/error_state.h"
#include "platform/gc_wrappers.h"
#include "platform/graphics_objects.h"
#include "platform/logo_colours.h"
#include "platform/raster_target.h"
#include "resources/cursors.h"
#include "tests/graphics/turtle_fixture.h"

namespace kestrando {

namespace {

// Reads one pixel of a cursor plane, which packs eight pixels to a byte with the leftmost in the
// top bit. With 32 pixels a row, (10, 1) is bit 42: byte 5, mask 0x80 >> 2 = 0x20. Using x % 8 for
// the bit works because a row fills whole bytes.
bool Bit(const std::array<uint8_t, CursorPlaneBytes>& plane, int x, int y)
{
    return (plane[size_t(y * CursorSize + x) / 8] & (0x80 >> (x % 8))) != 0;
}

// A bitmap is black (set) at the point.
bool Black(const QBitmap& bitmap, int x, int y) { return qGray(bitmap.toImage().pixel(x, y)) < 128; }

// Makes a picture one pixel high with one pixel for each colour number, so a test can address a
// colour by its x.
QImage ColourRow(std::initializer_list<uint8_t> colours)
{
    QImage image = NewColourBitmap(int(colours.size()), 1);
    int x = 0;
    for (const uint8_t colour : colours)
        image.setPixel(x++, 0, DevicePixelOf(LogoColour(colour), false));
    return image;
}

// Returns the handle of a bitmap filled with one colour. Nothing in these tests deletes it, so it
// still counts among the graphics objects at the end of a test.
THandle Picture(int width, int height, uint8_t colour)
{
    QImage image = NewColourBitmap(width, height);
    image.fill(DevicePixelOf(LogoColour(colour), false));
    return GcCreateDIBitmap(image);
}

class MouseCursorsTest : public turtle_test::TurtleTest {
public:
    void SetUp() override
    {
        TurtleTest::SetUp();
        frame = std::make_unique<QWidget>();
        frame->resize(700, 560);
        frame->show();
        window.reset(CreateGraphWindow(frame.get()));
        ASSERT_NE(window, nullptr);
        window->show();
        ASSERT_TRUE(window->ResizePicture(640, 480, false));
        window->resize(642, 482);
        // Lets the first failed creation collect, whatever state an earlier test left behind.
        GdiRetryFlag = 1;
    }

    void TearDown() override
    {
        // Stands here as well as in the test that shrinks the budget, because a failed ASSERT
        // leaves that test before its own line runs.
        GraphicsObjects().SetBudget(TGraphicsObjects::DefaultBudget);
        // The window goes before the frame it was made on; a Qt parent would otherwise delete it
        // first and leave the unique_ptr with a dead pointer.
        window.reset();
        frame.reset();
        TurtleTest::TearDown();
    }

    // Delivers a mouse event at (100, 100), a point with no turtle. sendEvent returns after the
    // window has handled it, so the cursor can be checked at once. button is the one that changed
    // and held is the state afterwards: a left release passes LeftButton and NoButton.
    void Send(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held)
    {
        const QPointF local(100, 100);
        QMouseEvent event(type, local, window->mapToGlobal(local), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(window.get(), &event);
    }

    // Qt sets this attribute when a widget gets a cursor of its own and clears it when that cursor
    // is unset, so its absence means that the class cursor shows.
    bool ShowsClassCursor() const { return !window->testAttribute(Qt::WA_SetCursor); }

    std::unique_ptr<QWidget> frame;
    std::unique_ptr<TGraphWindow> window;
};

TEST(CursorPlanes, EachPixelKindGetsItsPlaneBits)
{
    // white, black, colour 4, colour 7, and a black pixel under the mask
    const QImage colour = ColourRow({15, 0, 4, 7, 0});
    QImage mask = NewMonoBitmap(5, 1);
    mask.fill(0);
    // The monochrome bitmap has one byte a pixel, so index 4 is the fifth pixel. White in the mask
    // takes that pixel out of the cursor.
    mask.scanLine(0)[4] = uint8_t(DevicePixelOf(LogoColour(15), true));
    const TCursorPlanes planes = CursorPlanesOf(1, 0, colour, &mask);
    struct TCase {
        int X;
        bool And;
        bool Xor;
        const char* What;
    };
    // A cursor pixel is (screen AND And) XOR Xor: 0 and 0 give black, 0 and 1 white, 1 and 0 the
    // screen as it is, 1 and 1 the screen inverted. Colour 4 has no place among these and counts
    // as transparent.
    for (const TCase& c : {TCase{0, false, true, "white shows white"}, TCase{1, false, false, "black shows black"},
                           TCase{2, true, false, "another colour leaves the screen"},
                           TCase{3, true, true, "colour 7 inverts the screen"},
                           TCase{4, true, false, "a masked pixel leaves the screen"},
                           TCase{20, true, false, "beyond the picture the screen stays"}}) {
        EXPECT_EQ(Bit(planes.And, c.X, 0), c.And) << c.What;
        EXPECT_EQ(Bit(planes.Xor, c.X, 0), c.Xor) << c.What;
    }
    EXPECT_EQ(planes.HotX, 1);

    // The fifth pixel is black in the colour picture, so only the mask made it transparent above.
    const TCursorPlanes unmasked = CursorPlanesOf(0, 0, colour, nullptr);
    EXPECT_FALSE(Bit(unmasked.And, 4, 0)) << "without a mask the black pixel is black";
}

TEST(CursorPlanes, ALargePictureIsStretchedToTheCursorWithItsHotSpot)
{
    QImage colour = NewColourBitmap(64, 40);
    colour.fill(DevicePixelOf(LogoColour(4), false));
    // A white 2 x 2 block in the far corner of a picture in colour 4, whose other pixels set no
    // Xor bit.
    for (int y = 38; y < 40; ++y)
        for (int x = 62; x < 64; ++x)
            colour.setPixel(x, y, DevicePixelOf(LogoColour(15), false));
    const TCursorPlanes planes = CursorPlanesOf(40, 20, colour, nullptr);
    // The picture shrinks from 64 x 40 to 32 x 32, each axis by its own factor: 40 * 32 / 64 = 20
    // and 20 * 32 / 40 = 16.
    EXPECT_EQ(planes.HotX, 20);
    EXPECT_EQ(planes.HotY, 16);
    EXPECT_TRUE(Bit(planes.Xor, 31, 31)) << "the far corner lands on the cursor's";
    // Column 30 comes from source columns 60 and 61, which are outside the white block.
    EXPECT_FALSE(Bit(planes.Xor, 30, 30));
}

TEST(CursorResources, TheProgramsCursorsAreDrawnAtTheirHotSpots)
{
    // The move cursor is asked for in both spellings, since names are found regardless of case.
    for (const char* name : {"icon_c", "arrow2_c", "quest_c", "help_c", "pen_c", "MOVE_C", "move_c"}) {
        const std::optional<TCursorPlanes> planes = LoadCursorResource(name);
        ASSERT_TRUE(planes) << name;
        ASSERT_TRUE(planes->HotX >= 0 && planes->HotX < CursorSize && planes->HotY >= 0 && planes->HotY < CursorSize)
            << name;
        // A clear And bit means that the pixel is painted black or white and does not let the
        // screen through.
        EXPECT_FALSE(Bit(planes->And, planes->HotX, planes->HotY)) << name << ": the hot spot is drawn";
    }
    // And bits all set and Xor bits all clear leave the whole screen as it is. This is a cursor
    // that exists and shows nothing, unlike an unknown name, which gives no value.
    const std::optional<TCursorPlanes> empty = LoadCursorResource("empty_c");
    ASSERT_TRUE(empty);
    for (int y = 0; y < CursorSize; ++y)
        for (int x = 0; x < CursorSize; ++x)
            ASSERT_TRUE(Bit(empty->And, x, y) && !Bit(empty->Xor, x, y)) << "empty_c shows nothing";
    EXPECT_FALSE(LoadCursorResource("nosuch_c"));
}

TEST_F(MouseCursorsTest, NumberedCursors)
{
    struct TCase {
        int Number;
        std::optional<Qt::CursorShape> Shape;  // none: the class cursor
    };
    // Numbers outside the table, here 16 and -3, succeed and act as 0. The second 12 puts a
    // picture cursor back after 16, so that the following 0 has something to remove.
    for (const TCase& c :
         {TCase{5, Qt::SizeAllCursor}, TCase{1, Qt::WaitCursor}, TCase{2, Qt::CrossCursor}, TCase{3, Qt::IBeamCursor},
          TCase{4, Qt::BitmapCursor}, TCase{6, Qt::SizeBDiagCursor}, TCase{7, Qt::SizeVerCursor},
          TCase{8, Qt::SizeFDiagCursor}, TCase{9, Qt::SizeHorCursor}, TCase{10, Qt::UpArrowCursor},
          TCase{11, Qt::BitmapCursor}, TCase{12, Qt::BitmapCursor}, TCase{13, Qt::BitmapCursor},
          TCase{14, Qt::BitmapCursor}, TCase{15, Qt::BitmapCursor}, TCase{16, std::nullopt},
          TCase{12, Qt::BitmapCursor}, TCase{0, std::nullopt}, TCase{-3, std::nullopt}}) {
        ASSERT_TRUE(window->SetMouseCursorShape(c.Number)) << c.Number;
        if (c.Shape) {
            EXPECT_FALSE(ShowsClassCursor()) << c.Number;
            EXPECT_EQ(window->cursor().shape(), *c.Shape) << c.Number;
        } else {
            EXPECT_TRUE(ShowsClassCursor()) << c.Number;
            EXPECT_EQ(window->MouseCursorNumber(), 0);
        }
    }
    ASSERT_TRUE(window->SetMouseCursorShape(14));
    ASSERT_EQ(Run("draw"), 0);
    EXPECT_EQ(window->MouseCursorNumber(), 0) << "the world reset selects cursor 0";
    EXPECT_TRUE(ShowsClassCursor());
}

TEST_F(MouseCursorsTest, ThePressedCursorShowsWhileTheLeftButtonIsDown)
{
    // The two hot spots differ, (3, 4) and (6, 1), so the hot spot alone tells which cursor is
    // showing.
    const TCursorPicture released{3, 4, Picture(8, 8, 0), 0}, pressed{6, 1, Picture(8, 8, 15), 0};
    ASSERT_TRUE(window->CursorFromPictures(released, pressed));
    // A cursor made from pictures has no number of its own and reports -1.
    EXPECT_EQ(window->MouseCursorNumber(), -1);
    EXPECT_EQ(window->cursor().hotSpot(), QPoint(3, 4));
    Send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(window->cursor().hotSpot(), QPoint(6, 1));
    // In a Qt bitmap cursor a set mask bit makes the pixel visible, and the bitmap bit then
    // chooses black when set and white when clear.
    EXPECT_TRUE(Black(window->cursor().mask(), 0, 0)) << "white is shown";
    EXPECT_FALSE(Black(window->cursor().bitmap(), 0, 0)) << "as white";
    Send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(window->cursor().hotSpot(), QPoint(3, 4));
    EXPECT_TRUE(Black(window->cursor().bitmap(), 0, 0)) << "black is shown black";

    window->BeginTurtleMoveMode();
    EXPECT_EQ(window->cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(window->cursor().hotSpot(), QPoint(9, 9)) << "the move cursor";
    // The left button is down, yet the released cursor at (3, 4) returns and not the pressed one:
    // this press is used up by ending move mode.
    Send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(window->cursor().hotSpot(), QPoint(3, 4)) << "a click on no turtle ends move mode";

    ASSERT_TRUE(window->CursorFromPictures(std::nullopt, std::nullopt));
    EXPECT_TRUE(ShowsClassCursor());
}

TEST_F(MouseCursorsTest, ACursorThatCannotBeMadeIsError261AndTheOldOneStays)
{
    const TCursorPicture picture{2, 2, Picture(8, 8, 0), 0};
    ASSERT_TRUE(window->CursorFromPictures(picture, std::nullopt));
    // The budget equals what is in use, so no further object fits.
    GraphicsObjects().SetBudget(GraphicsObjects().Used());
    // Uses the existing bitmap again, so the failure comes from the cursor object and not from a
    // new picture.
    const TCursorPicture other{5, 5, picture.Colour, 0};
    EXPECT_FALSE(window->CursorFromPictures(other, std::nullopt));
    EXPECT_EQ(ErrorCode, ResourceRefused);
    // Cleared after each expected failure, so that the next check sees a newly raised error and
    // not the old one.
    ErrorCode = 0;
    EXPECT_FALSE(window->SetMouseCursorShape(15)) << "a cursor of the program's own";
    EXPECT_EQ(ErrorCode, ResourceRefused);
    ErrorCode = 0;
    // Two attempts have failed by now, and number and hot spot still belong to the first picture
    // cursor.
    EXPECT_EQ(window->MouseCursorNumber(), -1);
    EXPECT_EQ(window->cursor().hotSpot(), QPoint(2, 2));
    ASSERT_TRUE(window->SetMouseCursorShape(2)) << "system cursors need no object";
    // With room available again, the next failure can only come from the missing bitmap.
    GraphicsObjects().SetBudget(TGraphicsObjects::DefaultBudget);

    EXPECT_FALSE(window->CursorFromPictures(TCursorPicture{0, 0, 0, 0}, std::nullopt)) << "no bitmap";
    EXPECT_EQ(ErrorCode, ResourceRefused);
    ErrorCode = 0;
    EXPECT_EQ(window->cursor().shape(), Qt::CrossCursor);
}

TEST_F(MouseCursorsTest, ReplacedCursorsGiveBackTheirObjects)
{
    // Counted before the picture's bitmap is made, which accounts for the one extra object at the
    // end.
    const size_t before = GraphicsObjects().Count();
    const TCursorPicture picture{0, 0, Picture(8, 8, 0), 0};
    // Each round replaces a pair by a program cursor, that by a single picture cursor, and the
    // next round that by a pair again. A cursor object not given back at any of these changes
    // would raise the final count.
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(window->CursorFromPictures(picture, picture));
        ASSERT_TRUE(window->SetMouseCursorShape(13));
        ASSERT_TRUE(window->CursorFromPictures(picture, std::nullopt));
    }
    ASSERT_TRUE(window->SetMouseCursorShape(0));
    EXPECT_EQ(GraphicsObjects().Count(), before + 1) << "only the picture's bitmap is left";
}

}  // namespace

}  // namespace kestrando

/*
 * Checks the table that gives out handles for bitmaps, contexts, pens, brushes and fonts within a
 * byte budget, and its cooperation with the heap's collector. The tests shrink the budget to a
 * known number of small bitmaps, so that a chosen creation fails. A creation through the Gc
 * wrappers then collects, which deletes the bitmaps of unreachable image holders, and tries once
 * more. GdiRetryFlag decides whether that collection may run: a collection clears it and a
 * creation that succeeds at the first try sets it again. Handle 0 stands for failure throughout.
 */
#include <gtest/gtest.h>

#include "graphics/heap_connection.h"
#include "graphics/turtle_shape.h"
#include "interpreter/heap/objects.h"
#include "interpreter/heap/regions.h"
#include "interpreter/heap/roots.h"
#include "platform/gc_wrappers.h"
#include "platform/graphics_objects.h"
#include "tests/platform/raster_test_support.h"

namespace kestrando {

namespace {

// Four bytes a pixel, so 400 bytes for each test bitmap.
constexpr size_t BitmapCost = 10 * 10 * 4;

class GraphicsObjectsTest : public RasterTest {
protected:
    void SetUp() override
    {
        RasterTest::SetUp();
        ASSERT_TRUE(InitHeap());
        ConnectGraphicsToHeap();
        // Armed before each test, since an earlier one may have left the flag at 0 and the first
        // failure would then not collect.
        GdiRetryFlag = 1;
    }
    // The budget belongs to the shared table and outlasts the test, so a small one would make
    // creations in later tests fail.
    void TearDown() override { Objects().SetBudget(TGraphicsObjects::DefaultBudget); }

    static TGraphicsObjects& Objects() { return GraphicsObjects(); }
    // Room for n more 10 x 10 colour bitmaps.
    static void LeaveRoomFor(size_t n) { Objects().SetBudget(Objects().Used() + n * BitmapCost); }
    static THandle Bitmap() { return GcCreateCompatibleBitmap(nullptr, 10, 10); }
    static bool Exists(THandle h) { return Objects().KindOf(h).has_value(); }
};

TEST_F(GraphicsObjectsTest, CreationFailsBeyondTheBudget)
{
    LeaveRoomFor(2);
    const THandle a = Objects().CreateBitmap(NewColourBitmap(10, 10));
    const THandle b = Objects().CreateBitmap(NewColourBitmap(10, 10));
    ASSERT_NE(a, 0);
    ASSERT_NE(b, 0);
    EXPECT_NE(a, b);
    // Two bitmaps used up the 800 bytes. Deleting the first gives 400 back, which is why the
    // creation of c succeeds further down.
    EXPECT_EQ(Objects().CreateBitmap(NewColourBitmap(10, 10)), 0);
    EXPECT_TRUE(DeleteObject(a));
    EXPECT_FALSE(DeleteObject(a));
    EXPECT_FALSE(DeleteObject(0));
    const THandle c = Objects().CreateBitmap(NewColourBitmap(10, 10));
    EXPECT_NE(c, 0);
    EXPECT_EQ(Objects().Bitmap(c)->size(), QSize(10, 10));
    DeleteObject(b);
    DeleteObject(c);
}

TEST_F(GraphicsObjectsTest, ASelectedBitmapOutlivesItsDeletionRequest)
{
    const THandle dcHandle = GcCreateCompatibleDC(nullptr);
    TDrawContext& dc = *Objects().Context(dcHandle);
    // A new context draws on a monochrome bitmap until another is selected, and a bitmap made
    // compatible with it is monochrome too. A null context gives a colour bitmap instead.
    EXPECT_TRUE(IsMonoBitmap(*dc.Target()));
    EXPECT_TRUE(IsMonoBitmap(*Objects().Bitmap(GcCreateCompatibleBitmap(&dc, 4, 4))));
    const THandle bitmap = Bitmap();
    // SelectObject returns the handle that was selected before, or 0 when the context still had
    // its initial object.
    EXPECT_EQ(SelectObject(dc, bitmap), 0);
    EXPECT_EQ(dc.Target(), Objects().Bitmap(bitmap));
    // Refused while the context holds the bitmap. The request is not remembered: the bitmap must
    // be deleted again once the context is gone, as the last line does.
    EXPECT_FALSE(DeleteObject(bitmap));
    const THandle pen = GcCreatePen(TPenStyle::Dot, 1, Rgb(1, 2, 3));
    EXPECT_EQ(SelectObject(dc, pen), 0);
    EXPECT_EQ(dc.Pen().Style, TPenStyle::Dot);
    // Pens and brushes have separate places: the first brush gives 0 although a pen is selected,
    // and the next pen gives back the first pen.
    EXPECT_EQ(SelectObject(dc, GcCreateSolidBrush(0)), 0);
    EXPECT_EQ(SelectObject(dc, GcCreatePen(TPenStyle::Solid, 2, 0)), pen);
    EXPECT_TRUE(DeleteObject(dcHandle));
    EXPECT_TRUE(DeleteObject(bitmap));
}

TEST_F(GraphicsObjectsTest, AFailedCreationCollectsUnreachableImagesAndTriesAgain)
{
    LeaveRoomFor(2);
    const THandle colour = Bitmap(), mask = Bitmap();
    ASSERT_NE(mask, 0);
    MakeImageHolder(colour, mask);  // unreachable at once
    const size_t before = Objects().Count();
    const THandle again = Bitmap();
    EXPECT_NE(again, 0);
    // The collection removed two bitmaps and the second try added one, so the count falls by one.
    EXPECT_EQ(Objects().Count(), before - 1);
    // The second try succeeded, but only a success at the first try sets the flag again.
    EXPECT_EQ(GdiRetryFlag, 0);
    DeleteObject(again);
}

TEST_F(GraphicsObjectsTest, FailuresInARowCollectOnceUntilASuccessRearms)
{
    LeaveRoomFor(3);
    const THandle a = Bitmap(), b = Bitmap(), c = Bitmap();
    ASSERT_NE(c, 0);
    // The three handles are in no image holder, so the collector knows nothing of them and frees
    // no room.
    EXPECT_EQ(Bitmap(), 0);  // collects, nothing to free
    EXPECT_EQ(GdiRetryFlag, 0);
    MakeImageHolder(a, b);
    // The holder of a and b is already unreachable, yet with the flag at 0 the failure is final
    // and both bitmaps stay.
    EXPECT_EQ(Bitmap(), 0);  // does not collect again
    EXPECT_TRUE(Exists(a));
    DeleteObject(c);
    const THandle d = Bitmap();  // a first-try success
    ASSERT_NE(d, 0);
    EXPECT_EQ(GdiRetryFlag, 1);
    const size_t before = Objects().Count();
    const THandle e = Bitmap();  // collects: a and b go
    EXPECT_NE(e, 0);
    EXPECT_EQ(Objects().Count(), before - 1);
    DeleteObject(d);
    DeleteObject(e);
}

TEST_F(GraphicsObjectsTest, ResourcesAreLowOnlyWhenACollectionCannotFreeThem)
{
    LeaveRoomFor(2);
    const THandle a = Bitmap(), b = Bitmap();
    ASSERT_NE(b, 0);
    // The root keeps the holder reachable, so a collection cannot free its bitmaps. Clearing the
    // root lets the next GdiResourcesLow call free them: the query itself collects.
    LocalRoot kept(MakeImageHolder(a, b));
    EXPECT_TRUE(GdiResourcesLow());
    kept = Nil;
    EXPECT_FALSE(GdiResourcesLow());
    EXPECT_FALSE(Exists(a));
}

TEST_F(GraphicsObjectsTest, DeletedArrayImagesAreNotDeletedAgainByTheCollector)
{
    LocalRoot image(MakeAtom(ArrayKind + 1, 4));
    const THandle colour = Bitmap(), mask = Bitmap();
    const TValue phase = MakeImageHolder(colour, mask);
    SetArrayItem(image, 1, phase);
    DeleteArrayImages(image);
    EXPECT_EQ(Atom(image).Kind, ArrayKind);
    EXPECT_EQ(Atom(image).Length, 0);
    EXPECT_FALSE(Exists(colour));
    // A new bitmap may take a freed handle; the collection must leave it.
    const THandle reused = Bitmap();
    // The old holder is now unreachable. If it still carried the deleted handles, collecting it
    // would delete the new bitmap that may have taken one of them.
    BigClean();
    EXPECT_TRUE(Exists(reused));
    DeleteObject(reused);
}

TEST_F(GraphicsObjectsTest, FontsFallBackToTheDefaultCharacterSet)
{
    struct CharsetCase {
        uint8_t asked, made;
        size_t objectsAdded;
    };
    // The request for 238 comes back as DefaultCharset and still adds just one object, so the
    // fallback leaves no second font in the table.
    for (const CharsetCase& c : {CharsetCase{238, DefaultCharset, 1}, CharsetCase{AnsiCharset, AnsiCharset, 1},
                                 CharsetCase{DefaultCharset, DefaultCharset, 1}}) {
        TLogFont request;
        request.Height = -14;
        request.CharSet = c.asked;
        const size_t before = Objects().Count();
        const THandle font = CreateFontCharset(request);
        ASSERT_NE(font, 0);
        EXPECT_EQ(Objects().Font(font)->Request().CharSet, c.made) << int(c.asked);
        EXPECT_EQ(Objects().Count() - before, c.objectsAdded);
        DeleteObject(font);
    }
}

}  // namespace

}  // namespace kestrando

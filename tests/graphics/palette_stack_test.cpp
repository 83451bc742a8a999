/*
 * Checks the stack that puts the program's palette into a draw context and later gives back the
 * one it had. An entry belongs to a context, and a pop looks for that context's newest entry, so
 * pops need not mirror the pushes. The fatal cases run in a child process, so the entries they
 * leave do not reach the depth check in SetUp.
 */
#include <gtest/gtest.h>

#include "graphics/heap_connection.h"
#include "platform/draw_context.h"
#include "platform/palette_stack.h"
#include "tests/platform/raster_test_support.h"

namespace kestrando {

namespace {

class PaletteStackTest : public RasterTest {
protected:
    void SetUp() override
    {
        RasterTest::SetUp();
        ConnectGraphicsToHeap();
        ProgramPaletteHandle = 77;
        ASSERT_EQ(PaletteStackDepth(), 0u);
    }
};

TEST_F(PaletteStackTest, PushesAndPopsNestAndRestore)
{
    TDrawContext a, b;
    a.Selected.Palette = 5;
    b.Selected.Palette = 6;
    PushDcPalette(&a);
    PushDcPalette(&b);
    // The second push for a saves 77, the palette a has by then. The first pop therefore restores
    // 77, and only the pop of the older entry brings back 5.
    PushDcPalette(&a);
    EXPECT_EQ(PaletteStackDepth(), 3u);
    EXPECT_EQ(a.Selected.Palette, 77);
    PopDcPalette(&a);
    EXPECT_EQ(a.Selected.Palette, 77);
    // a's older entry is below b's: only a's own entry goes.
    PopDcPalette(&a);
    EXPECT_EQ(a.Selected.Palette, 5);
    EXPECT_EQ(PaletteStackDepth(), 1u);
    PopDcPalette(&b);
    EXPECT_EQ(b.Selected.Palette, 6);
    EXPECT_EQ(PaletteStackDepth(), 0u);
}

TEST_F(PaletteStackTest, NullContextsAreLeftAlone)
{
    PushDcPalette(nullptr);
    PopDcPalette(nullptr);
    EXPECT_EQ(PaletteStackDepth(), 0u);
}

TEST_F(PaletteStackTest, OverflowIsFatal527)
{
    TDrawContext dc;
    EXPECT_EXIT(
        {
            for (size_t i = 0; i <= PaletteStackLimit; ++i)
                PushDcPalette(&dc);
        },
        ::testing::ExitedWithCode(99), "527");
}

TEST_F(PaletteStackTest, PoppingAContextNotPushedIsFatal528)
{
    TDrawContext pushed, other;
    EXPECT_EXIT(
        {
            PushDcPalette(&pushed);
            PopDcPalette(&other);
        },
        ::testing::ExitedWithCode(99), "528");
}

}  // namespace

}  // namespace kestrando

// Picture buttons over the interpreter: the pictures setbuttons builds and what the buttons paint.

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <memory>

#include "buttons/button_panel.h"
#include "buttons/button_picture.h"
#include "buttons/button_primitives.h"
#include "graphics/images/image_primitives.h"
#include "graphics/images/image_values.h"
#include "graphics/turtle_shape.h"
#include "interpreter/workspace/workspace.h"
#include "platform/gc_wrappers.h"
#include "platform/raster_target.h"
#include "tests/graphics/turtle_fixture.h"

namespace kestrando {

namespace {

constexpr TColourValue FaceGrey = Rgb(192, 192, 192);

// Phase k (from 1) is 6 x 4 of the colour Rgb(k, 2k, 3k); its left column is transparent.
TPhaseData MaskedPhase(int k)
{
    QImage colour = NewColourBitmap(6, 4);
    colour.fill(DevicePixelOf(Rgb(uint8_t(k), uint8_t(2 * k), uint8_t(3 * k)), false));
    QImage mask = NewMonoBitmap(6, 4);
    mask.fill(0);
    for (int y = 0; y < 4; ++y) {
        colour.setPixel(0, y, DevicePixelOf(0, false));
        mask.scanLine(y)[0] = 0xFF;
    }
    const THandle maskBitmap = GcCreateBitmap(6, 4, 1, 1, nullptr);
    *GraphicsObjects().Bitmap(maskBitmap) = mask;
    return {GcCreateDIBitmap(colour), maskBitmap, 1, 1, 6, 4};
}

TColourValue PixelOf(const QImage& image, int x, int y) { return ColourOfDevicePixel(image.pixel(x, y), false); }

class PictureButtons : public turtle_test::TurtleTest {
protected:
    void SetUp() override
    {
        TurtleTest::SetUp();
        InstallImagePrimitives();
        InstallButtonPrimitives();
        panel = std::make_unique<TButtonPanel>(nullptr, "Buttons");
        ButtonPanelPtr = panel.get();
    }

    void TearDown() override
    {
        panel.reset();
        TurtleTest::TearDown();
    }

    // The variable name holds an image of count masked phases.
    static void MakeImage(std::string_view name, int count)
    {
        TImageBuilder builder;
        for (int k = 1; k <= count; ++k)
            builder.Add(MaskedPhase(k));
        LocalRoot image = builder.Finish();
        SetVariable(image, name);
    }

    std::unique_ptr<TButtonPanel> panel;
};

}  // namespace

TEST_F(PictureButtons, APictureShowsPhaseOneAndPhaseTwoWhenPressedOverTheFaceGrey)
{
    MakeImage("pic", 3);
    ASSERT_EQ(Run("setbuttons [[:pic [fd 10]]]"), 0);
    TPanelButton& button = panel->Button(1);
    ASSERT_TRUE(button.HasPicture());
    EXPECT_EQ(button.size(), QSize(6, 4));
    EXPECT_TRUE(button.text().isEmpty());
    const QImage normal = button.grab().toImage();
    button.setDown(true);
    const QImage pressed = button.grab().toImage();
    button.setDown(false);
    EXPECT_EQ(PixelOf(normal, 0, 2), FaceGrey);
    EXPECT_EQ(PixelOf(normal, 3, 2), Rgb(1, 2, 3));
    EXPECT_EQ(PixelOf(pressed, 0, 1), FaceGrey);
    EXPECT_EQ(PixelOf(pressed, 5, 3), Rgb(2, 4, 6));
}

TEST_F(PictureButtons, SetbuttonsButtonsKeepsThePicturesPixelForPixel)
{
    MakeImage("pic", 2);
    MakeImage("one", 1);
    ASSERT_EQ(Run("setbuttons [[:pic [fd 10]] [:one] [Text]]"), 0);
    const QImage normal = panel->Button(1).Picture(false), pressed = panel->Button(1).Picture(true);
    const QImage single = panel->Button(2).Picture(false);
    ASSERT_EQ(Run("setbuttons buttons"), 0);
    EXPECT_EQ(panel->Button(1).Picture(false), normal);
    EXPECT_EQ(panel->Button(1).Picture(true), pressed);
    EXPECT_EQ(panel->Button(2).Picture(true), single);
    EXPECT_EQ(Show("count first (buttons 2)"), "1");
    EXPECT_EQ(Show("count first (buttons 1)"), "2");
    EXPECT_EQ(Show("hotspot first (buttons 1)"), "[[0 0][0 0]]");
    EXPECT_EQ(Show("last (buttons 3)"), "Text");
}

TEST_F(PictureButtons, ThePhaseSetChoosesNormalAndPressedPhases)
{
    MakeImage("pic", 5);
    struct PhaseCase {
        std::vector<unsigned> members;
        int normal, pressed;
    };
    const PhaseCase cases[] = {{{3, 5}, 3, 5}, {{4}, 4, 4}, {{2, 4, 5}, 2, 4}, {{}, 1, 2}};
    for (const PhaseCase& c : cases) {
        TButtonPhases phases;
        for (const unsigned k : c.members)
            phases.set(k);
        LocalRoot picture = Nil;
        ASSERT_TRUE(BuildButtonPicture(":pic", phases, picture.ref()));
        ASSERT_EQ(PhaseCount(picture), 2u);
        EXPECT_EQ(PixelOf(*PhaseColourImage(PhaseOf(picture, 1)), 2, 2),
                  Rgb(uint8_t(c.normal), uint8_t(2 * c.normal), uint8_t(3 * c.normal)));
        EXPECT_EQ(PixelOf(*PhaseColourImage(PhaseOf(picture, 2)), 2, 2),
                  Rgb(uint8_t(c.pressed), uint8_t(2 * c.pressed), uint8_t(3 * c.pressed)));
        EXPECT_EQ(PhaseData(PhaseOf(picture, 1)).Mask, 0);
    }
}

TEST_F(PictureButtons, RepaintingPicturesKeepsThem)
{
    MakeImage("pic", 2);
    ASSERT_EQ(Run("setbuttons [[:pic]]"), 0);
    const QImage before = panel->Button(1).grab().toImage();
    RepaintPictureButtons();
    EXPECT_EQ(panel->Button(1).grab().toImage(), before);
}

}  // namespace kestrando

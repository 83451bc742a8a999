// Picture buttons over the interpreter: the pictures setbuttons builds and what the buttons paint.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLineEdit>

#include <memory>

#include "buttons/button_panel.h"
#include "buttons/button_picture.h"
#include "buttons/button_previews.h"
#include "buttons/button_primitives.h"
#include "buttons/button_properties_dialog.h"
#include "graphics/images/image_primitives.h"
#include "graphics/images/image_values.h"
#include "graphics/turtle_shape.h"
#include "interpreter/base/error_codes.h"
#include "interpreter/workspace/workspace.h"
#include "platform/gc_wrappers.h"
#include "platform/raster_target.h"
#include "tests/graphics/turtle_fixture.h"
#include "windows/dialog_template.h"

namespace kestrando {

namespace {

// What shows through the transparent pixels of a picture once it is painted on a button.
constexpr TColourValue FaceGrey = Rgb(192, 192, 192);

// Phase k (from 1) is 6 x 4 of the colour Rgb(k, 2k, 3k); its left column is transparent.
TPhaseData MaskedPhase(int k)
{
    QImage colour = NewColourBitmap(6, 4);
    colour.fill(DevicePixelOf(Rgb(uint8_t(k), uint8_t(2 * k), uint8_t(3 * k)), false));
    QImage mask = NewMonoBitmap(6, 4);
    mask.fill(0);
    for (int y = 0; y < 4; ++y) {
        // Black under the transparent column, so that grey seen there later can only come from the
        // button's face.
        colour.setPixel(0, y, DevicePixelOf(0, false));
        // The mask has a byte for each pixel, so byte 0 is the left column alone.
        mask.scanLine(y)[0] = 0xFF;
    }
    const THandle maskBitmap = GcCreateBitmap(6, 4, 1, 1, nullptr);
    *GraphicsObjects().Bitmap(maskBitmap) = mask;
    return {GcCreateDIBitmap(colour), maskBitmap, 1, 1, 6, 4};
}

// A one-phase image width x height of one colour, without mask.
TValue PlainImage(int width, int height, TColourValue colour)
{
    QImage image = NewColourBitmap(width, height);
    image.fill(DevicePixelOf(colour, false));
    return MakeOnePhaseImage({GcCreateDIBitmap(image), 0, 0, 0, width, height});
}

// The smallest rectangle holding the pixels of that colour.
QRect PixelsOf(const QImage& image, TColourValue colour)
{
    // Starts empty and grows by each pixel found, so a colour that does not occur gives an empty
    // rectangle.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (ColourOfDevicePixel(image.pixel(x, y), false) == colour)
                box |= QRect(x, y, 1, 1);
    return box;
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
        // setbuttons and buttons work on the global panel, so the one of this test is put there.
        ButtonPanelPtr = panel.get();
    }

    void TearDown() override
    {
        // The panel goes before the interpreter is taken down, since its buttons hold pictures
        // from it.
        panel.reset();
        TurtleTest::TearDown();
    }

    // The variable name holds an image of count masked phases.
    static void MakeImage(std::string_view name, int count)
    {
        TImageBuilder builder;
        for (int k = 1; k <= count; ++k)
            builder.Add(MaskedPhase(k));
        // Rooted until the variable holds it, because storing may allocate.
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
    // The button takes its size from the picture, not the default size.
    EXPECT_EQ(button.size(), QSize(6, 4));
    EXPECT_TRUE(button.text().isEmpty());
    const QImage normal = button.grab().toImage();
    button.setDown(true);
    const QImage pressed = button.grab().toImage();
    button.setDown(false);
    // Column 0 is transparent in both pictures and shows the face. The other pixels have the
    // colour of phase 1, Rgb(1, 2, 3), or when pressed of phase 2, Rgb(2, 4, 6); the third phase
    // is not used.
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
    // Kept as images from before the round trip, to be compared with what the buttons hold after
    // it.
    const QImage normal = panel->Button(1).Picture(false), pressed = panel->Button(1).Picture(true);
    const QImage single = panel->Button(2).Picture(false);
    // The output of buttons is fed straight back, so whatever is lost in either direction shows in
    // the comparisons below.
    ASSERT_EQ(Run("setbuttons buttons"), 0);
    EXPECT_EQ(panel->Button(1).Picture(false), normal);
    EXPECT_EQ(panel->Button(1).Picture(true), pressed);
    // A picture of one phase serves for pressed as well, and it is still given out with one phase,
    // not doubled.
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
    // The two lowest members are taken: 2, 4 and 5 give 2 and 4. A single member serves for both
    // states, and an empty set stands for phases 1 and 2.
    const PhaseCase cases[] = {{{3, 5}, 3, 5}, {{4}, 4, 4}, {{2, 4, 5}, 2, 4}, {{}, 1, 2}};
    for (const PhaseCase& c : cases) {
        TPhaseSet phases;
        for (const unsigned k : c.members)
            phases.set(k);
        LocalRoot picture = Nil;
        ASSERT_TRUE(BuildButtonPicture(":pic", phases, picture.ref()));
        ASSERT_EQ(PhaseCount(picture), 2u);
        // Pixel 2, 2 lies outside the transparent column, so its colour tells which phase was
        // copied: phase 3 gives Rgb(3, 6, 9).
        EXPECT_EQ(PixelOf(*PhaseColourImage(PhaseOf(picture, 1)), 2, 2),
                  Rgb(uint8_t(c.normal), uint8_t(2 * c.normal), uint8_t(3 * c.normal)));
        EXPECT_EQ(PixelOf(*PhaseColourImage(PhaseOf(picture, 2)), 2, 2),
                  Rgb(uint8_t(c.pressed), uint8_t(2 * c.pressed), uint8_t(3 * c.pressed)));
        // The transparent pixels are already filled with the face, so the built picture needs no
        // mask.
        EXPECT_EQ(PhaseData(PhaseOf(picture, 1)).Mask, 0);
    }
}

TEST_F(PictureButtons, PicturesThatCannotBeCopiedAreError261AndKeepTheButton)
{
    MakeImage("pic", 2);
    ASSERT_EQ(Run("setbuttons [[:pic [fd 10]]]"), 0);
    const size_t budget = GraphicsObjects().Budget();
    // With no budget a bitmap cannot be made, so the copying of the picture fails in both
    // commands.
    GraphicsObjects().SetBudget(0);
    EXPECT_EQ(Run("show buttons"), ResourceRefused);
    EXPECT_EQ(Run("setbuttons buttons"), ResourceRefused);
    // Restored before the last check, since buttons has to copy the picture again.
    GraphicsObjects().SetBudget(budget);
    EXPECT_TRUE(panel->Button(1).HasPicture());
    EXPECT_EQ(Show("count first (buttons 1)"), "2");
}

TEST_F(PictureButtons, TextModeDropsThePictureButLeavesTheImagesItSharedWith)
{
    LocalRoot kite = PlainImage(8, 5, Rgb(0, 0, 200));
    SetVariable(kite, "kite");
    // The handle is kept to ask later whether the bitmap itself still exists.
    const THandle bitmap = PhaseData(PhaseOf(kite, 1)).Colour;
    TPanelButtonRecord record = DefaultButtonRecord(PanelButtonWidth, PanelButtonHeight);
    // The record is outside the interpreter's heap, so its picture has to be made a root for the
    // collector to keep and update it.
    ProtectGuard guard(record.Picture);
    ASSERT_TRUE(BuildButtonPicture(":kite", {}, record.Picture));
    // A picture with one phase and no mask is shared instead of copied, so the button and kite
    // hold the same bitmap.
    ASSERT_EQ(PhaseData(PhaseOf(record.Picture, 1)).Colour, bitmap);
    TButtonPropertiesDialog dialog(nullptr, record, 1);
    dialog.SetupWindow();
    // Control 113 chooses text mode, 101 is the caption and 1 accepts the dialog.
    static_cast<QAbstractButton*>(DialogControl(dialog, 113))->click();
    static_cast<QLineEdit*>(DialogControl(dialog, 101))->setText("Kite");
    static_cast<QAbstractButton*>(DialogControl(dialog, 1))->click();
    EXPECT_EQ(record.Picture, Nil);
    EXPECT_EQ(record.Caption, "Kite");
    // The record has let go of the picture, but kite still uses the bitmap, so it must not have
    // been deleted along with it.
    ASSERT_NE(GraphicsObjects().Bitmap(bitmap), nullptr);
    EXPECT_EQ(PixelOf(*GraphicsObjects().Bitmap(bitmap), 3, 3), Rgb(0, 0, 200));
}

TEST_F(PictureButtons, FacesThatCannotBeMadeLeaveThePicture)
{
    TPanelButtonRecord record = DefaultButtonRecord(PanelButtonWidth, PanelButtonHeight);
    ProtectGuard guard(record.Picture);
    record.Picture = PlainImage(10, 6, Rgb(200, 0, 0));
    const THandle colour = PhaseData(PhaseOf(record.Picture, 1)).Colour;
    // Counted before the dialog is made; a failed attempt must leave no half-made bitmap behind.
    const size_t objects = GraphicsObjects().Count();
    TButtonPropertiesDialog dialog(nullptr, record, 1);
    dialog.SetupWindow();
    const size_t budget = GraphicsObjects().Budget();
    // The budget goes to zero after the dialog is set up, so that the making of the faces fails
    // and not the setup.
    GraphicsObjects().SetBudget(0);
    static_cast<QAbstractButton*>(DialogControl(dialog, 114))->click();
    static_cast<QAbstractButton*>(DialogControl(dialog, 119))->click();
    GraphicsObjects().SetBudget(budget);
    EXPECT_EQ(PhaseCount(record.Picture), 1u);
    EXPECT_EQ(PhaseData(PhaseOf(record.Picture, 1)).Colour, colour);
    EXPECT_EQ(GraphicsObjects().Count(), objects);
    EXPECT_NE(GraphicsObjects().Bitmap(colour), nullptr);
}

TEST_F(PictureButtons, RepaintingPicturesKeepsThem)
{
    MakeImage("pic", 2);
    ASSERT_EQ(Run("setbuttons [[:pic]]"), 0);
    const QImage before = panel->Button(1).grab().toImage();
    RepaintPictureButtons();
    EXPECT_EQ(panel->Button(1).grab().toImage(), before);
}

TEST_F(PictureButtons, APreviewShowsThePhaseCentredAndScaledToAtMost64Pixels)
{
    struct PreviewCase {
        int width, height;
        QRect expected;
    };
    // The area is 70 x 70 and the longer side is held to 64. 128 x 32 is halved to 64 x 16 and
    // centred at 3, 27; 20 x 10 is not enlarged; 50 x 255 becomes 12 x 64, as 50 * 64 / 255 is
    // 12.5, cut to 12.
    const PreviewCase cases[] = {
        {128, 32, QRect(3, 27, 64, 16)}, {20, 10, QRect(25, 30, 20, 10)}, {50, 255, QRect(29, 3, 12, 64)}};
    for (const PreviewCase& c : cases) {
        LocalRoot image = PlainImage(c.width, c.height, Rgb(10, 200, 30));
        QImage area = NewColourBitmap(70, 70);
        DrawPhaseCentred(area, image, 1);
        EXPECT_EQ(PixelsOf(area, Rgb(10, 200, 30)), c.expected) << c.width << "x" << c.height;
        EXPECT_EQ(PixelOf(area, 0, 0), Rgb(0, 0, 0));
        EXPECT_EQ(PixelOf(area, 1, 1), Rgb(128, 128, 128));
        // The image has no second phase, so the area is cleared of the first one and nothing is
        // drawn in its place.
        DrawPhaseCentred(area, image, 2);
        EXPECT_TRUE(PixelsOf(area, Rgb(10, 200, 30)).isEmpty());
    }
}

TEST_F(PictureButtons, ThePictureModeEnablesThePictureCommandsAndShowsThePreviews)
{
    TPanelButtonRecord record = DefaultButtonRecord(PanelButtonWidth, PanelButtonHeight);
    record.Caption = "Up";
    ProtectGuard guard(record.Picture);
    TButtonPropertiesDialog dialog(nullptr, record, 1);
    dialog.SetupWindow();
    dialog.show();
    const auto radio = [&](int id) { static_cast<QAbstractButton*>(DialogControl(dialog, id))->click(); };
    const auto enabled = [&](int id) { return DialogControl(dialog, id)->isEnabled(); };
    // The second round goes back to text mode from picture mode, so each switch is also checked in
    // the other direction.
    for (int round = 0; round < 2; ++round) {
        radio(113);
        EXPECT_FALSE(enabled(115) || enabled(118) || enabled(119));
        EXPECT_FALSE(DialogControl(dialog, 121)->isVisible());
        radio(114);
        EXPECT_TRUE(enabled(115) && enabled(118) && enabled(119));
        EXPECT_FALSE(enabled(101));
        EXPECT_TRUE(DialogControl(dialog, 121)->isVisible());
    }
    // The dialog works on this same record, so a picture put here is the one its next command
    // uses.
    record.Picture = PlainImage(10, 6, Rgb(200, 0, 0));
    static_cast<QAbstractButton*>(DialogControl(dialog, 119))->click();
    // The face adds 9 to the width, 10 to 19, and likewise to the height, 6 to 15.
    EXPECT_EQ(PhaseData(PhaseOf(record.Picture, 1)).Width, 19);
    const QImage normal = DialogControl(dialog, 121)->grab().toImage();
    const QImage pressed = DialogControl(dialog, 122)->grab().toImage();
    const QRect face = PixelsOf(normal, Rgb(200, 0, 0));
    EXPECT_EQ(face.size(), QSize(10, 6));
    // The pressed face has the same picture moved two pixels right and down.
    EXPECT_EQ(PixelsOf(pressed, Rgb(200, 0, 0)), face.translated(2, 2));
    // Accepting takes the button's size from the finished picture and drops the caption Up, since
    // a picture button has no text.
    static_cast<QAbstractButton*>(DialogControl(dialog, 1))->click();
    EXPECT_EQ(record.Dx, 19);
    EXPECT_EQ(record.Dy, 15);
    EXPECT_TRUE(record.Caption.empty());
}

}  // namespace kestrando

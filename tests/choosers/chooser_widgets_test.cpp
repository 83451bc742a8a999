/*
 * Drives a scroll bar, a pen width dialog and a colour dialog without running them modally, then
 * checks two colour text predicates directly. The dialog tests call SetupWindow first, find
 * controls by number through DialogControl and change them as a user would. The dialog's sample is
 * then read back, by its own getters or from its rendered pixels.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>

#include "choosers/chooser_request.h"
#include "choosers/colour_chooser.h"
#include "choosers/sample_choosers.h"
#include "choosers/scroll_bar_control.h"
#include "tests/support/test_application.h"
#include "windows/dialog_template.h"

namespace kestrando {

namespace {

class ChooserWidgets : public ::testing::Test {
protected:
    void SetUp() override
    {
        test_support::EnsureTestApplication();
        ChooserRunEnabled = true;
        ChooserInsertEnabled = true;
    }
};

QImage Grab(QWidget& widget)
{
    QImage image(widget.size(), QImage::Format_RGB32);
    widget.render(&image);
    return image;
}

// The width of the black run across the middle row.
int LineWidth(const QImage& image)
{
    // Black pixels are counted without checking that they touch. The first and last columns are
    // left out, so a black frame there cannot add 2 to the width.
    const int y = image.height() / 2;
    int width = 0;
    for (int x = 1; x < image.width() - 1; ++x)
        if (image.pixelColor(x, y) == Qt::black)
            ++width;
    return width;
}

}  // namespace

TEST_F(ChooserWidgets, TheBarKeepsItsPositionInItsRange)
{
    TScrollBarControl bar(nullptr);
    EXPECT_EQ(bar.DeltaPos(-5), 0);
    bar.triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(bar.GetPosition(), 10);
    bar.triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(bar.GetPosition(), 11);
    bar.SetPosition(40);
    // Narrowing the range moves a position that no longer fits: 40 becomes 15. SetPosition is
    // clamped in the same way at the low end, where 5 becomes 20.
    bar.SetRange(0, 15);
    EXPECT_EQ(bar.GetPosition(), 15);
    bar.SetRange(20, 30);
    bar.SetPosition(5);
    EXPECT_EQ(bar.GetPosition(), 20);
    bar.Put({20, 30, 25});
    const TScrollBarControl::TTransfer record = bar.Fetch();
    EXPECT_EQ(record.Low, 20);
    EXPECT_EQ(record.High, 30);
    EXPECT_EQ(record.Position, 25);
}

TEST_F(ChooserWidgets, ThePenWidthSampleDrawsTheTypedWidth)
{
    std::string text;
    TPenWidthChooser dialog(nullptr, text, 174, 1);
    dialog.SetupWindow();
    qobject_cast<QLineEdit*>(DialogControl(dialog, 104))->setText(QStringLiteral("12"));
    EXPECT_EQ(dialog.Sample()->Width(), 12);
    EXPECT_EQ(LineWidth(Grab(*dialog.Sample())), 12);
    // A width of 40 leaves no list entry selected, so the list does not go on showing an earlier
    // choice.
    qobject_cast<QLineEdit*>(DialogControl(dialog, 104))->setText(QStringLiteral("40"));
    EXPECT_EQ(qobject_cast<QListWidget*>(DialogControl(dialog, 106))->selectedItems().size(), 0);
}

TEST_F(ChooserWidgets, OneBarMoveRepaintsTheSampleOnce)
{
    std::string text;
    TColourChooser dialog(nullptr, text, 166, 0x01000000);
    dialog.SetupWindow();
    // Taken after SetupWindow, so refills during setup do not count. A bar and a text that kept
    // updating each other would add more than 1.
    const int before = dialog.Sample()->Refills();
    auto* green = qobject_cast<QScrollBar*>(DialogControl(dialog, 117));
    green->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(dialog.Sample()->Refills(), before + 1);
    EXPECT_EQ(qobject_cast<QLineEdit*>(DialogControl(dialog, 104))->text(), QStringLiteral("[0 10 0]"));
}

TEST(ColourTyping, ListsAndNumbers)
{
    // Typing is accepted while the text can still grow into a colour, so "[1 " passes here
    // although IsCompleteColourText needs all three numbers and the closing bracket.
    for (const char* accepted : {"", "1", "15", "[", "[1", "[1 ", "[12 255", "[1 2 3", "[1 2 3]", "[0 0 0]"})
        EXPECT_TRUE(AcceptsColourTyping(accepted)) << accepted;
    for (const char* refused : {"16", "01", "[300", "[1  2", "[1 2 3]4", "[1 2 3 4", "[a", "x"})
        EXPECT_FALSE(AcceptsColourTyping(refused)) << refused;
    EXPECT_TRUE(IsCompleteColourText("[1 2 3]"));
    EXPECT_FALSE(IsCompleteColourText("[1 2]"));
    EXPECT_FALSE(IsCompleteColourText(""));
}

}  // namespace kestrando

#include <gtest/gtest.h>

#include "buttons/button_panel.h"
#include "tests/support/test_application.h"

namespace kestrando {

namespace {

class ButtonPanel : public ::testing::Test {
protected:
    void SetUp() override { test_support::EnsureTestApplication(); }
};

TPanelButtonRecord Captioned(const char* caption)
{
    TPanelButtonRecord record = DefaultButtonRecord(PanelButtonWidth, PanelButtonHeight);
    record.Caption = caption;
    return record;
}

}  // namespace

TEST_F(ButtonPanel, A16thButtonWidensThePanelToTwoColumnsAndClearingNarrowsIt)
{
    TButtonPanel panel(nullptr, "Buttons");
    const QPoint start = panel.pos();
    EXPECT_EQ(panel.width(), PanelButtonWidth);
    EXPECT_GE(PanelButtonWidth, 121);
    panel.Button(16).Apply(Captioned("Far"));
    panel.AutomaticWidth();
    EXPECT_EQ(panel.LastUsedButton(), 16);
    EXPECT_EQ(panel.width(), 2 * PanelButtonWidth + 2);
    EXPECT_EQ(panel.Button(16).geometry().topLeft(), QPoint(PanelButtonWidth + 1, -1));
    panel.Button(16).Apply(Captioned(""));
    panel.AutomaticWidth();
    EXPECT_EQ(panel.width(), PanelButtonWidth);
    EXPECT_EQ(panel.pos(), start);
}

TEST_F(ButtonPanel, ShowModesKeepTheShownFlag)
{
    TButtonPanel panel(nullptr, "Buttons");
    panel.Show(2);
    EXPECT_TRUE(panel.Shown());
    EXPECT_TRUE(panel.isVisible());
    panel.Show(1);
    EXPECT_TRUE(panel.Shown());
    panel.close();
    EXPECT_FALSE(panel.Shown());
    EXPECT_FALSE(panel.isVisible());
}

TEST_F(ButtonPanel, AHiddenButtonReadsBackAsZeroGeometry)
{
    TButtonPanel panel(nullptr, "Buttons");
    TPanelButtonRecord record = Captioned("Go");
    record.Dx = record.Dy = 0;
    panel.Button(3).Apply(record);
    const TPanelButtonRecord back = panel.Button(3).ToRecord();
    EXPECT_TRUE(back.ApplyGeometry);
    EXPECT_EQ(back.X, 0);
    EXPECT_EQ(back.Y, 0);
    EXPECT_EQ(back.Dx, 0);
    EXPECT_EQ(back.Dy, 0);
    EXPECT_EQ(back.Caption, "Go");
}

}  // namespace kestrando

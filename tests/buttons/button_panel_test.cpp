/*
 * Checks the button panel without the interpreter: its columns and width, the shown flag, the
 * title and geometry, and the move to another parent. Most tests build a panel of their own, apply
 * records to its numbered buttons and read the panel back. Applying a record does not settle the
 * width by itself, so AutomaticWidth is called afterwards. The reparenting test uses the global
 * ButtonPanelPtr instead, because the free functions work on that panel.
 */
#include <gtest/gtest.h>

#include "buttons/button_panel.h"
#include "tests/support/test_application.h"

namespace kestrando {

namespace {

class ButtonPanel : public ::testing::Test {
protected:
    // Qt needs an application object before the first widget is made.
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
    // Fifteen buttons fill a column, so the 16th heads the second one, a pixel past the first
    // column.
    EXPECT_EQ(panel.Button(16).geometry().topLeft(), QPoint(PanelButtonWidth + 1, -1));
    // An empty caption makes the button unused again, and the panel falls back to one column
    // without moving.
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
    // Closing hides the panel and clears the flag but does not destroy it, so it can still be
    // asked.
    panel.close();
    EXPECT_FALSE(panel.Shown());
    EXPECT_FALSE(panel.isVisible());
}

TEST_F(ButtonPanel, AHiddenButtonReadsBackAsZeroGeometry)
{
    TButtonPanel panel(nullptr, "Buttons");
    TPanelButtonRecord record = Captioned("Go");
    // A zero size hides the button. It reads back as zeros for the place as well, while the
    // caption is kept.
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

namespace kestrando {

TEST_F(ButtonPanel, TitlesChangeTheStyleAndTheShownPanelStaysShown)
{
    TButtonPanel panel(nullptr, "Buttons");
    panel.Show(1);
    struct TitleCase {
        const char* title;
        bool setTitle;
        bool caption;
        std::string expectedTitle;
    };
    // The cases run in order on one panel: the third does not set its title, so Tools from the
    // second must still be there.
    const TitleCase cases[] = {
        {"", true, false, ""}, {"Tools", true, true, "Tools"}, {"ignored", false, true, "Tools"}};
    for (const TitleCase& c : cases) {
        panel.SetGeometry({30, 40, 150, 90, c.title}, c.setTitle);
        const TButtonPanelGeometry geometry = panel.Geometry();
        EXPECT_EQ(!panel.windowFlags().testFlag(Qt::CustomizeWindowHint), c.caption) << c.title;
        // Qt hides a window when its flags change, so a shown panel has to be shown again after
        // each change of style.
        EXPECT_TRUE(panel.isVisible()) << c.title;
        EXPECT_EQ(geometry.Title, c.expectedTitle) << c.title;
        EXPECT_TRUE(geometry.HasTitle) << c.title;
        EXPECT_TRUE(geometry.GeometrySet) << c.title;
        EXPECT_EQ(QRect(geometry.X, geometry.Y, geometry.Width, geometry.Height), QRect(30, 40, 150, 90));
    }
    // SetGeometry does not count as a move; a move made directly does, as when the user drags the
    // panel.
    EXPECT_FALSE(panel.Geometry().Moved);
    panel.move(60, 70);
    EXPECT_TRUE(panel.Geometry().Moved);
    panel.ResetGeometry();
    const TButtonPanelGeometry reset = panel.Geometry();
    EXPECT_FALSE(reset.HasTitle || reset.GeometrySet || reset.Moved);
    EXPECT_EQ(reset.Width, PanelButtonWidth);
}

TEST_F(ButtonPanel, AGeometrySetKeepsItsWidthWhenButtonsPass15)
{
    TButtonPanel panel(nullptr, "Buttons");
    panel.SetGeometry({0, 0, 50, 60, ""}, false);
    panel.Button(20).Apply(Captioned("Far"));
    // Button 20 needs a second column, but a width that was set wins over the automatic one until
    // the geometry is reset.
    panel.AutomaticWidth();
    EXPECT_EQ(panel.width(), 50);
    panel.ResetGeometry();
    EXPECT_EQ(panel.width(), 2 * PanelButtonWidth + 2);
}

TEST_F(ButtonPanel, ReparentingKeepsButtonsGeometryAndTheShownFlag)
{
    // On the heap, since the test deletes it through the global pointer and expects the pointer to
    // be nil afterwards.
    ButtonPanelPtr = new TButtonPanel(nullptr, "Buttons");
    TButtonPanel& panel = *ButtonPanelPtr;
    panel.Button(3).Apply(Captioned("Go"));
    SetButtonPanelGeometry(40, 50, 200, 100, "Tools", true);
    panel.Show(1);
    QWidget owner;
    ReparentButtonPanel(&owner);
    EXPECT_EQ(panel.parentWidget(), &owner);
    EXPECT_TRUE(panel.isVisible());
    EXPECT_TRUE(panel.isWindow());
    EXPECT_EQ(panel.Button(3).text(), "Go");
    const TButtonPanelGeometry geometry = GetButtonPanelGeometry();
    EXPECT_EQ(QRect(geometry.X, geometry.Y, geometry.Width, geometry.Height), QRect(40, 50, 200, 100));
    EXPECT_EQ(geometry.Title, "Tools");
    // While this hook says that the program is closing, neither the new parent nor the reset may
    // take effect.
    ButtonPanelHooks.Closing = [] { return true; };
    ReparentButtonPanel(nullptr);
    ResetButtonPanelGeometry();
    EXPECT_EQ(panel.parentWidget(), &owner);
    EXPECT_EQ(panel.width(), 200);
    ButtonPanelHooks.Closing = nullptr;
    ReparentButtonPanel(nullptr);
    EXPECT_EQ(panel.parentWidget(), nullptr);
    delete ButtonPanelPtr;
    EXPECT_EQ(ButtonPanelPtr, nullptr);
}

}  // namespace kestrando

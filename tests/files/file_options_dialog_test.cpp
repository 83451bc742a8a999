/*
 * Drives the options dialog through its controls without showing it, and checks the box states and
 * the options record it writes back. SetupWindow has to come first, since it fills the controls
 * from the options. Then boxes or texts are changed, and CanClose stores the result in the record
 * the dialog was given.
 */
#include "files/file_options_dialog.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>

#include "tests/support/test_application.h"
#include "windows/dialog_template.h"

namespace kestrando {

namespace {

QCheckBox* Box(const QWidget& dialog, int id) { return qobject_cast<QCheckBox*>(DialogControl(dialog, id)); }

// The checked boxes as parts bits: the everything box bit 0, the parts from bit 1.
uint16_t CheckedParts(const QWidget& dialog)
{
    uint16_t parts = Box(dialog, EverythingBox)->isChecked() ? 1 : 0;
    // The part boxes have consecutive ids, and 2u << k gives 2 for the first and 32 for the fifth;
    // with the everything bit all six add up to 63.
    for (int k = 0; k < 5; ++k)
        if (Box(dialog, FirstPartBox + k)->isChecked())
            parts = uint16_t(parts | 2u << k);
    return parts;
}

TEST(FileOptionsDialog, TheEverythingBoxFollowsTheParts)
{
    test_support::EnsureTestApplication();
    struct Step {
        int box;
        bool checked;
        uint16_t parts;  // afterwards
    };
    struct Case {
        uint16_t start;
        std::vector<Step> steps;
    };
    // Clearing the second part from 63 takes off its 4 and the everything bit 1, which leaves 58.
    // Checking the last missing part turns 30 into 30 + 32 + 1 = 63, as the everything box then
    // checks itself. Clearing the everything box while all parts are checked has no effect, so 63
    // stays.
    const Case cases[] = {
        {EveryPart, {{FirstPartBox + 1, false, 58}, {FirstPartBox + 1, true, 63}, {EverythingBox, false, 63}}},
        {PartProcedures,
         {{FirstPartBox, true, 6},
          {FirstPartBox + 2, true, 14},
          {FirstPartBox + 3, true, 30},
          {FirstPartBox + 4, true, 63}}},
        {0, {{EverythingBox, true, 63}, {FirstPartBox + 4, false, 30}}},
    };
    for (const Case& c : cases) {
        TFileDialogOptions options;
        options.Parts = c.start;
        TFileOptionsDialog dialog(nullptr, options, false);
        dialog.SetupWindow();
        EXPECT_EQ(CheckedParts(dialog), c.start & PartEverything ? EveryPart : c.start);
        for (const Step& step : c.steps) {
            Box(dialog, step.box)->setChecked(step.checked);
            EXPECT_EQ(CheckedParts(dialog), step.parts) << c.start << " box " << step.box;
        }
        ASSERT_TRUE(dialog.CanClose());
        EXPECT_EQ(options.Parts, c.steps.back().parts);
    }
}

TEST(FileOptionsDialog, SourceFilesGreyTheirPartsAndModes)
{
    test_support::EnsureTestApplication();
    TFileDialogOptions caller;
    caller.Modes = ModeBury | ModeRunStartup;
    TFileDialogOptions source = SourceFileOptions(caller);
    EXPECT_EQ(source.Parts, 28);
    // 28 is 4 + 8 + 16 and 35 is 1 + 2 + 32, so the parts that are off are just the ones that
    // cannot be switched on.
    EXPECT_EQ(source.DisabledParts, 35);
    EXPECT_EQ(source.DisabledModes, 6);
    EXPECT_EQ(source.Modes, ModeBury);
    // A mode the caller has disabled joins those disabled for source files, 6 | 1 = 7, and loses
    // its setting. The record in source is separate and keeps ModeBury for the dialog below.
    caller.DisabledModes = ModeBury;
    EXPECT_EQ(SourceFileOptions(caller).DisabledModes, 7);
    EXPECT_EQ(SourceFileOptions(caller).Modes, 0);

    TFileOptionsDialog dialog(nullptr, source, false);
    dialog.SetupWindow();
    for (const int id : {EverythingBox, FirstPartBox, FirstPartBox + 4, FirstModeBox + 1, FirstModeBox + 2})
        EXPECT_FALSE(Box(dialog, id)->isEnabled()) << id;
    EXPECT_TRUE(Box(dialog, FirstPartBox + 1)->isEnabled());
    EXPECT_TRUE(Box(dialog, FirstModeBox)->isChecked());
    // isVisibleTo asks whether the box would show along with the dialog; isVisible would be false
    // for every control, as the dialog is never shown.
    EXPECT_FALSE(Box(dialog, FirstModeBox + 3)->isVisibleTo(&dialog));
}

TEST(FileOptionsDialog, SavingTakesTheTitleAndShortText)
{
    test_support::EnsureTestApplication();
    TFileDialogOptions options;
    options.Title = "Old";
    options.ShortText = "";
    TFileOptionsDialog dialog(nullptr, options, true);
    dialog.SetupWindow();
    EXPECT_EQ(qobject_cast<QLineEdit*>(DialogControl(dialog, TitleEdit))->text(), "Old");
    qobject_cast<QLineEdit*>(DialogControl(dialog, TitleEdit))->setText("Lighthouses");
    qobject_cast<QLineEdit*>(DialogControl(dialog, ShortTextEdit))->setText("Lighthouse keepers");
    Box(dialog, FirstModeBox + 1)->setChecked(true);
    ASSERT_TRUE(dialog.CanClose());
    EXPECT_EQ(options.Title, "Lighthouses");
    // The short text keeps nine of the eighteen characters typed.
    EXPECT_EQ(options.ShortText, "Lighthous");
    EXPECT_EQ(options.Modes, ModeCoded);
}

}  // namespace

}  // namespace kestrando

/*
 * Works the main window's menus, keys and dialogs through whole sessions and reads the results
 * from the transcript. Dialogs appear there as "[dialog title] text", and an @@press or @@set line
 * stands before the command that opens the dialog it is meant for. ExpectLines checks the normal
 * end and the order of the lines, then returns the result for checks on what must be missing. The
 * background test reads pixels of the window instead of text.
 */
#include "e2e_harness.h"

#include <gtest/gtest.h>

namespace kestrando {

namespace {

TSessionResult ExpectLines(const std::vector<std::string>& typed, const std::vector<std::string>& expected)
{
    const TSessionResult result = RunSession(typed);
    EXPECT_FALSE(result.TimedOut);
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_TRUE(ContainsInOrder(result.Lines(), expected)) << result.Transcript;
    return result;
}

const std::string Screen = "[dialog Screen] Width: Height: Rows: Prompt:";
const std::string Notice = "[dialog Kestrando] This command is not available in this version.";

}  // namespace

// The first Alt+X has no press waiting for it and the session goes on, so "on" is printed. The 7
// is given before the second Alt+X, which ends the program; "off" must then appear nowhere, not
// even as an echoed line.
TEST(MainWindow, ClosingAsksToSaveAndNothingIsLost)
{
    const TSessionResult result =
        ExpectLines({"make \"v 3", "@@key Alt+X", "print \"on", "@@press 7", "@@key Alt+X", "print \"off"},
                    {"[dialog Save changes] The workspace has changed. Save it before closing?", "on",
                     "[dialog Save changes] The workspace has changed. Save it before closing?"});
    EXPECT_EQ(result.Transcript.find("off"), std::string::npos) << result.Transcript;
}

// Menu 406 switches the language: after the first time vorwärts is a primitive and the answer is
// wahr, after the second it is unknown again and the answer is false.
TEST(MainWindow, MenuCommands)
{
    ExpectLines({"@@press 110", "@@press 2", "logo \"about", "@@menu 406", "show primitive? \"vorwärts", "@@menu 406",
                 "show primitive? \"vorwärts", "@@menu 503", "print 1", "@@key F8", "print 2"},
                {"[dialog About Kestrando] Kestrando, version 1.1.048 A Logo environment for learning: type "
                 "instructions at the prompt, define procedures and watch the turtles draw. Press the pictures for "
                 "more.",
                 "[dialog Turtles] The turtle: fd and bk move it, rt and lt turn it, pu and pd lift and lower its "
                 "pen, cs clears the page. Many turtles: tell names the turtles that obey, ask and each give one "
                 "instruction to some. Shapes, boxes and sliders show a turtle in other ways.",
                 "wahr", "false", Notice, "1", "[dialog Error] There are no task files in the task folder", "2"});
}

// A width of 2049 and an empty field 108 are both refused with a beep, and press 2 then leaves the
// dialog. The last round takes 8 and 2048, and the new prompt go> shows at once.
TEST(MainWindow, ScreenSettings)
{
    ExpectLines({"@@set 102 2049", "@@press 1", "@@press 2", "@@menu 401", "print 1", "@@set 108", "@@press 1",
                 "@@press 2", "@@menu 401", "print 2", "@@set 102 8", "@@set 104 2048", "@@set 106 1", "@@set 113 go>",
                 "@@press 1", "@@menu 401", "show getgs"},
                {Screen, "[beep]", "[dialog stays open]", "print 1", "1", Screen, "[beep]", "[dialog stays open]",
                 "print 2", "2", Screen, "go>show getgs", "[8 2048 1 1]"});
}

// Beside a small centred page the main window's own background shows; draw and erall reset it.
TEST(MainWindow, TheBackgroundAroundThePage)
{
    const std::string small = "gs setgs [100 100 1 0]";
    const TSessionResult result = RunSession({small, "@@pixel 2 -3", "(setbg 4 2)", "@@pixel 2 -3", "(setbg [] 2)",
                                              "@@pixel 2 -3", "(setbg [10 20 30] 2)", "@@pixel 2 -3", "draw", small,
                                              "@@pixel 2 -3", "(setbg 2 2)", "erall", small, "@@pixel 2 -3"});
    EXPECT_EQ(result.ExitCode, 0);
    std::vector<std::string> pixels;
    for (const std::string& line : result.Lines())
        if (line.starts_with("[pixel"))
            pixels.push_back(line);
    // The comparisons below index up to pixels[5], so a missing reading has to stop the test here.
    ASSERT_EQ(pixels.size(), 6u) << result.Transcript;
    // The window's plain colour is not fixed by the test; the first reading serves as the measure
    // for the later ones.
    const std::string none = pixels[0];
    EXPECT_EQ(pixels[1], "[pixel 2 -3] 191 0 0") << "Logo colour 4";
    EXPECT_EQ(pixels[2], none) << "switched off";
    EXPECT_EQ(pixels[3], "[pixel 2 -3] 10 20 30");
    EXPECT_EQ(pixels[4], none) << "after draw";
    EXPECT_EQ(pixels[5], none) << "after erall";
}

}  // namespace kestrando

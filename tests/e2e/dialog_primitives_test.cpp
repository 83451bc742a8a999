/*
 * Checks messagebox and readlistdialog by typing Logo at a headless session and comparing its
 * transcript. Answers to a dialog, the @@set and @@press lines, are queued ahead of the line that
 * opens it. The first two tests go through ExpectLines, while the error test reads the result
 * itself because it also searches inside lines.
 */
#include "e2e_harness.h"

#include <gtest/gtest.h>

namespace kestrando {

namespace {

void ExpectLines(const std::vector<std::string>& typed, const std::vector<std::string>& expected)
{
    const TSessionResult result = RunSession(typed);
    EXPECT_FALSE(result.TimedOut);
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_TRUE(ContainsInOrder(result.Lines(), expected)) << result.Transcript;
}

}  // namespace

TEST(DialogPrimitives, TheFontSettingsOfTheNewLook)
{
    ExpectLines({"show (list logo \"ttcharset logo \"tryaltfonts)"}, {"[0 0]"});
}

TEST(DialogPrimitives, MessagesAndAnswers)
{
    // The unmatched ] typed into the second input dialog is refused with a beep and the dialog
    // stays open, so another press must follow: 2 closes it and the given [rt 90 fd 5] comes back.
    // The last dialog has no queued answer and gives its own [fd 1].
    ExpectLines({"messagebox [sum [1 2] 3]", "@@set 101 rt 45 fd 5", "@@press 1", "show readlistdialog",
                 "@@set 101 a ] b", "@@press 1", "@@press 2", "show (readlistdialog \"Move? \"Turtle [] [rt 90 fd 5])",
                 "show (readlistdialog \"m \"c [100 100 300 0] [fd 1])"},
                {"[dialog Kestrando] sum [1 2] 3", "[dialog Kestrando] ", "[rt 45 fd 5]", "[dialog Turtle] Move?",
                 "[beep]", "[dialog stays open]", "[rt 90 fd 5]", "[dialog c] ", "[fd 1]"});
}

TEST(DialogPrimitives, WrongInputsShowNoDialog)
{
    // Each line shows the error code first and its datum last.
    const std::string caption(300, 'c');
    const auto caught = [](const std::string& line) { return "catch \"error [" + line + "] show error"; };
    // In the fifth call the last number, 3, lies outside 0 to 2, hence the datum [0 2 3] in its
    // error.
    const TSessionResult result = RunSession({
        caught("(messagebox)"),
        caught("(readlistdialog 1 2 [] 4 5)"),
        caught("messagebox emptyimage"),
        caught("(readlistdialog \"m \"c [10 10 200 80 1 7 0])"),
        caught("(messagebox \"m \"c [0 0 100 100 3])"),
        caught("(messagebox \"m \"" + caption + ")"),
        "(messagebox \"m \"c [10 10 200 80 1 7 0])",
    });
    EXPECT_EQ(result.ExitCode, 0);
    // error shows the group of 2818, 3074 and 5122: 2.
    EXPECT_TRUE(ContainsInOrder(
        result.Lines(),
        {"[17 [Too many inputs to readlistdialog][] 0 readlistdialog []]",
         "[2 [messagebox does not like {array 0} as input][] 0 messagebox {array 0}]",
         "[2 [readlistdialog does not like 10 10 200 80 1 7 0 as input][] 0 readlistdialog [10 10 200 80 1 7 0]]",
         "[6 [messagebox needs a number from #a to #b, not #c][] 0 messagebox [0 2 3]]"}))
        << result.Transcript;
    EXPECT_NE(result.Transcript.find("\n[7 [Not enough inputs to messagebox]"), std::string::npos) << result.Transcript;
    EXPECT_NE(result.Transcript.find("[2 [messagebox does not like " + caption + " as input][] 0 messagebox " +
                                     caption + "]"),
              std::string::npos)
        << result.Transcript;
    // A dialog opened by one of the caught calls would stand before the last call's and make the
    // two positions differ.
    EXPECT_EQ(result.Transcript.find("[dialog"), result.Transcript.find("[dialog c] m")) << result.Transcript;
}

}  // namespace kestrando

/*
 * Checks that typed lines beginning with @@ can press keys, dialog buttons and menu items, and
 * that dialogs, beeps and unavailable menu items show up in the transcript as bracketed lines. The
 * tests finish with a print, whose output shows that the prompt still takes lines afterwards.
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

TEST(ScriptDirectives, KeysReachTheFocusWidget)
{
    ExpectLines({"@@key Ctrl+K", "print 1"}, {"[dialog Typed lines] ", "print 1", "1"});
}

TEST(ScriptDirectives, APressThatLeavesTheDialogOpenIsWritten)
{
    // Copy and close with nothing to copy beeps and keeps the dialog; Cancel then closes it.
    ExpectLines({"@@press 101", "@@press 2", "@@key Ctrl+K", "print 2"},
                {"[dialog Typed lines] ", "[beep]", "[dialog stays open]", "print 2", "2"});
}

TEST(ScriptDirectives, BeepsAreWritten) { ExpectLines({"type char 7", "print 3"}, {"[beep]", "? print 3", "3"}); }

TEST(ScriptDirectives, AMissingMenuItemIsWritten)
{
    // The missing item costs only a transcript line: the exit code must still be 0.
    ExpectLines({"@@menu 4711", "print 4"}, {"[menu 4711 unavailable]", "print 4", "4"});
}

}  // namespace kestrando

#include "e2e_harness.h"

#include <gtest/gtest.h>

namespace kestrando {
namespace {

// Item 3 of error's list names the procedure in which the error arose, item 4 its line there.
TEST(ErrorList, NamesTheProcedureThatRaisedTheError)
{
    // Lines count from the one after the title: makeerror is the second line of raiser, giving
    // raiser 2 even when caller calls it. Expected lines that begin with "? " are echoed input and
    // tie the results to their commands.
    const TSessionResult result = RunSession({
        "to raiser",
        "print \"in",
        "makeerror [bad thing] 42",
        "end",
        "to caller",
        "catch \"error [raiser]",
        "show error",
        "end",
        "to divider",
        "print 1/0",
        "end",
        "catch \"error [raiser]",
        "show error",
        "caller",
        "catch \"error [divider]",
        "show error",
        "catch \"error [makeerror [top] 1]",
        "show error",
        "raiser",
    });
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_TRUE(ContainsInOrder(
        result.Lines(),
        {"? catch \"error [raiser]", "in", "? show error", "[100 [bad thing] raiser 2 raiser 42]", "? caller", "in",
         "[100 [bad thing] raiser 2 raiser 42]", "? show error", "[14 [/ cannot divide by zero] divider 1 / 0]",
         "? show error", "[100 [top][] 0 [] 1]", "? raiser", "in", "Error in raiser, line 2: bad thing"}))
        << result.Transcript;
}

}  // namespace
}  // namespace kestrando

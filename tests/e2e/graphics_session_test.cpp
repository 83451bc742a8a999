// Turtle graphics end to end: a fresh program per case, a 640 x 480 page
// first; err shows the error list of a failing instruction list.

#include "e2e_harness.h"

#include <gtest/gtest.h>

namespace kestrando {

namespace {

struct TGraphicsCase {
    const char* name;
    std::vector<std::string> typed;
    std::vector<std::string> expected;  // lines of the transcript, in order
};

void ExpectGraphics(const TGraphicsCase& c)
{
    std::vector<std::string> typed = {"to err :l", "catch \"error [run :l]", "show error", "end", "setgs [640 480]"};
    typed.insert(typed.end(), c.typed.begin(), c.typed.end());
    const TSessionResult result = RunSession(typed);
    EXPECT_FALSE(result.TimedOut) << c.name;
    EXPECT_EQ(result.ExitCode, 0) << c.name;
    EXPECT_TRUE(ContainsInOrder(result.Lines(), c.expected)) << c.name << "\ngot:\n" << result.Transcript;
}

}  // namespace

TEST(GraphicsSession, PageSize)
{
    const TGraphicsCase cases[] = {
        {"a larger page", {"setgs [1200 900 0 1] show getgs", "cs fd 400 show ycor"}, {"[1200 900 0 1]", "400"}},
        {"sides out of range",
         {"err [setgs [5 300]]", "show getgs"},
         {"[6 [setgs needs a number from #a to #b, not #c] err 1 setgs [8 2048 5]]", "[640 480 1 0]"}},
        {"empty items keep their values",
         {"setgs [[] 300 [] 1] show getgs", "err [setgs \"big]"},
         {"[640 300 1 1]", "[2 [setgs does not like big as input] err 1 setgs big]"}},
        {"the world follows the page", {"setgs [200 100] fd 60 show ycor"}, {"-39"}},
    };
    for (const TGraphicsCase& c : cases)
        ExpectGraphics(c);
}

}  // namespace kestrando

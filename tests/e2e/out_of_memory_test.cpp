#include "e2e_harness.h"

#include <gtest/gtest.h>

namespace kestrando {
namespace {

constexpr const char* Fill = "repeat 100000 [make \"l fput repcount :l]";

// A variable that keeps the whole heap: after "Out of memory" the top level still reads and runs
// short lines, saves the workspace and, once the value is gone, runs out and recovers again.
TEST(OutOfMemory, TheTopLevelStillRunsShortLines)
{
    TSessionOptions options;
    options.Environment = {{"KESTRANDO_HEAP_BUDGET", "200000"}};
    const TSessionResult result =
        RunSession({"to keep", "print \"kept", "end", "make \"l []", Fill, "print 5", "save \"work", "make \"l []",
                    ".cleanmem", "erase \"keep", "load \"work", "keep", Fill, "make \"l []", "print 7"},
                   options);
    EXPECT_FALSE(result.TimedOut);
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_TRUE(ContainsInOrder(result.Lines(),
                                {std::string("? ") + Fill, "Error: Out of memory", "? print 5", "5", "? save \"work",
                                 "? make \"l []", "? .cleanmem", "? erase \"keep", "? load \"work", "keep defined",
                                 "Error: Out of memory", "? keep", "kept", std::string("? ") + Fill,
                                 "Error: Out of memory", "? make \"l []", "? print 7", "7"}))
        << result.Transcript;
}

// Filling the heap again after each report, with nothing freed in between, never leaves the top
// level without room for a line.
TEST(OutOfMemory, EveryReportLeavesRoomForALine)
{
    TSessionOptions options;
    options.Environment = {{"KESTRANDO_HEAP_BUDGET", "200000"}};
    const TSessionResult result =
        RunSession({"make \"l []", Fill, Fill, Fill, "print 6", "make \"l []", ".cleanmem", "print 7"}, options);
    EXPECT_EQ(result.ExitCode, 0);
    const std::string filled = std::string("? ") + Fill;
    EXPECT_TRUE(ContainsInOrder(result.Lines(), {filled, "Error: Out of memory", filled, "Error: Out of memory", filled,
                                                 "Error: Out of memory", "? print 6", "6", "? print 7", "7"}))
        << result.Transcript;
}

}  // namespace
}  // namespace kestrando

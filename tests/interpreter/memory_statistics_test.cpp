/*
 * Puts a heap into a known state and compares the memory report with it line by line. The expected
 * lines hold exact counts, so each push, image holder and collection before the report matters, as
 * does their order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interpreter/heap/value_stack.h"
#include "tests/interpreter/heap_test_support.h"

namespace kestrando {

using namespace heap_test;

namespace {

std::vector<std::string> MemoryLines()
{
    std::vector<std::string> lines;
    WriteMemoryStatistics([&](std::string_view line) { lines.emplace_back(line); });
    return lines;
}

TEST(MemoryStatisticsTest, LayoutOfEveryGroup)
{
    // Unset before the heap starts, since extra collections could shift the exact image counts.
    ScopedEnvironment noStress("KESTRANDO_GC_STRESS", nullptr);
    StartHeap();
    DeleteBitmapHandle = [](uint16_t) {};
    PushValue(Nil);
    PushValue(Nil);
    PushFrame(300, 0, 0, 0, Nil);
    TValue extra = Nil;
    FrameStackRootGuard guard(extra);
    MakeImageHolder(1, 0);
    MakeImageHolder(2, 0);
    LocalRoot kept = MakeImageHolder(3, 0);
    // Only holder 3 is rooted, so holders 1 and 2 go. Holder 4 comes afterwards and is overwritten
    // while still in the chain, giving 4 created, 2 deleted and the line about a non-image.
    BigClean();
    const TValue bogus = MakeImageHolder(4, 0);
    *HeapAddress(bogus) = 0;

    const std::vector<std::string> lines = MemoryLines();
    ASSERT_EQ(lines.size(), 8u) << ::testing::PrintToString(lines);
    EXPECT_EQ(lines[0], " Temp=4 Stack=2 OpStack=1 Tmp=(32000,1) MaxRegion=32000");
    EXPECT_EQ(lines[1], " TempOp=2 TempSt=1");
    EXPECT_EQ(lines[2], " CreatedImages=4, DeletedImages=2, Difference=2");
    EXPECT_EQ(lines[3], "NOT IMAGE IN IMAGE CHAIN 0");
    EXPECT_EQ(lines[4], " Images=2");
    EXPECT_EQ(lines[5], "REGIONY:");
    // Used and Handle are read from the region itself rather than fixed in the test.
    const TRegionHeader& head = Region(ObjectRegions);
    char expected[64];
    std::snprintf(expected, sizeof expected, " 0   2%6u 32000%6u", unsigned{head.Used}, unsigned{head.Handle});
    EXPECT_EQ(lines[6], expected);
    EXPECT_EQ(lines[7], "32768   0     0 32000     3");
}

}  // namespace

}  // namespace kestrando

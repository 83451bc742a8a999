/*
 * Checks the sizes, budget, ageing and merging of the heap's regions and the summaries that let
 * older collections skip work. New objects go into the head of the region chain; when the head
 * retires it joins the age list with a deadline counted in allocated bytes. The tests fill the
 * head with cells until the chain has the wanted length, drop roots to make garbage, then allocate
 * on or call Collect for a chosen region. A value's upper 16 bits name its region and the lower 16
 * its offset, which is how the tests tell where an object lies.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "interpreter/heap/catch_frame.h"
#include "interpreter/heap/collector.h"
#include "interpreter/heap/region_blocks.h"
#include "interpreter/heap/value_stack.h"
#include "tests/interpreter/heap_test_support.h"

namespace kestrando {

using namespace heap_test;

namespace {

// Scheduling tests count collections and regions, so they run without the
// stress mode even when the environment asks for it.
class RegionTest : public HeapTest {
protected:
    void SetUp() override
    {
        HeapTest::SetUp();
        SetCollectorStress(false);
    }
};

// Runs body with a recovery point armed; the ErrorCode it ended with, 0 when
// it returned normally.
template <typename Body> uint16_t ErrorOf(Body body)
{
    // Without an armed recovery point, running out of memory ends the process with code 99 instead
    // of throwing.
    CatchFrameArming arming;
    try {
        body();
        return 0;
    } catch (const CatchFrame&) {
        // Other exceptions are not caught here and reach the test framework.
        arming.Recover();
        return ErrorCode;
    }
}

TEST_F(RegionTest, RegionSizesFollowTheBudget)
{
    struct Case {
        const char* budget;
        uint16_t maxRegion, mergeLimit;
    };
    // The budgets lie on both sides of the two limits: 400000 still gives the large sizes and
    // 399999 the middle ones, 250000 still the middle ones and 249999 the small ones. A null
    // budget means the default.
    for (const Case& c : {Case{nullptr, 32000, 60000}, Case{"400000", 32000, 60000}, Case{"399999", 10000, 10000},
                          Case{"250000", 10000, 10000}, Case{"249999", 5000, 5000}}) {
        StartHeap(c.budget);
        EXPECT_EQ(MaxRegion, c.maxRegion) << (c.budget ? c.budget : "default");
        EXPECT_EQ(MergeLimit, c.mergeLimit);
        // A fifth of the region size, so 6400, 2000 or 1000 bytes.
        EXPECT_EQ(SmallRegion, c.maxRegion / 5);
        EXPECT_EQ(Region(ObjectRegions).Capacity, c.maxRegion);
        EXPECT_EQ(SpareSize, c.maxRegion);
    }
}

TEST_F(RegionTest, TooLargeAtomIsError9AndLosesNothing)
{
    LocalRoot list = IntegerList(0, 100);
    const uint16_t protectCount = ProtectCount;
    // The lengths probe different limits. MaxRegion - 5 leaves no room for the atom's header,
    // 65530 and 65535 pass 16 bits once the header is added, and 70000 is already beyond them: cut
    // to 16 bits it would be 4464 and seem to fit.
    for (size_t length : {size_t{MaxRegion} - 5, size_t{65530}, size_t{65535}, size_t{70000}}) {
        ErrorCode = 0;
        EXPECT_EQ(ErrorOf([&] {
                      LocalRoot atom = MakeAtom(TextKind, length);
                      // Reached just when the allocation wrongly succeeds.
                      FAIL() << length;
                  }),
                  9)
            << length;
        // Leaving the body by an exception must also give back the protections taken inside it.
        EXPECT_EQ(ProtectCount, protectCount);
    }
    EXPECT_EQ(IntegersOf(list).size(), 100u);
    EXPECT_EQ(IntegerOf(Cell(list).First), 0);

    // The largest length that fits: with its header the atom fills a region exactly.
    LocalRoot largest = MakeAtom(TextKind, MaxRegion - sizeof(TAtom));
    EXPECT_EQ(+Atom(largest).Capacity, MaxRegion - sizeof(TAtom));
    // Further allocation and a full collection show that the refused requests left the heap
    // usable.
    LocalRoot more = IntegerList(100, 10);
    BigClean();
    EXPECT_EQ(IntegersOf(list).size(), 100u);
    EXPECT_EQ(IntegersOf(more).front(), 100);
}

TEST_F(RegionTest, ExhaustedBudgetIsError9AndTheHeapRecovers)
{
    // This budget falls in the middle range, so regions hold 10000 bytes.
    StartHeap("300000");
    LocalRoot list;
    ErrorCode = 0;
    // The loop has no other end than the exception, and the rooted list keeps growing until the
    // budget is spent.
    EXPECT_EQ(ErrorOf([&] {
                  for (;;)
                      list = Cons(0, Nil, list);
              }),
              9);
    // Use may go over the budget by at most the block of one region.
    EXPECT_LE(BudgetInUse(), HeapBudget() + BlockBytes(MaxRegion));
    size_t length = 0;
    for (TValue v = list; v != Nil; v = Cell(v).Rest)
        ++length;
    // At 20 bytes a cell the budget has room for fewer than 15000 cells; more than 10000 must have
    // been built and still be linked.
    EXPECT_GT(length, 10000u);

    // Dropping the root turns the whole list into garbage. The next 10000 cells need 200000 bytes,
    // which fit just when that garbage is reclaimed.
    list = Nil;
    ErrorCode = 0;
    EXPECT_EQ(ErrorOf([&] {
                  LocalRoot again = IntegerList(0, 10000);
                  EXPECT_EQ(IntegerOf(Cell(again).First), 0);
              }),
              0);
}

TEST_F(RegionTest, OutOfMemoryWithNothingArmedIsFatal)
{
    // The same kind of request as in the tests above, but outside ErrorOf, so there is nowhere to
    // recover to.
    EXPECT_EXIT(MakeAtom(TextKind, 65535), ::testing::ExitedWithCode(99), "internal error 1024");
}

TEST_F(RegionTest, AtomReservesAtLeastFourBytes)
{
    for (size_t length : {0, 1, 4, 5}) {
        const TValue atom = MakeAtom(TextKind, length);
        // Length keeps the size asked for: 1 gives length 1 and capacity 4, while 5 gives 5 for
        // both.
        EXPECT_EQ(+Atom(atom).Capacity, std::max<size_t>(length, 4));
        EXPECT_EQ(+Atom(atom).Length, length);
    }
}

TEST_F(RegionTest, CollectionLogHasALinePerCollection)
{
    const std::string path = testing::TempDir() + "collections.log";
    {
        // StartHeap takes the log's path from the environment, so the variable has to be set just
        // for this call.
        ScopedEnvironment log("KESTRANDO_GC_LOG", path.c_str());
        StartHeap();
    }
    SetCollectorStress(false);
    LocalRoot kept = IntegerList(0, 10);
    // The cells are garbage at once, so the head is collected and not retired. Two such
    // collections and the full one below give the three lines expected as a minimum.
    while (Region(ObjectRegions).Collections < 2)
        Cons(0, Nil, Nil);
    BigClean();
    StartHeap();  // closes the log

    std::ifstream file(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines.front().rfind("young ", 0), 0u) << lines.front();
    EXPECT_EQ(lines.back().rfind("full ", 0), 0u) << lines.back();
    for (const std::string& line : lines)
        EXPECT_TRUE(std::regex_match(line, std::regex("(young|older|full) [0-9]+ [0-9]+"))) << line;
    std::remove(path.c_str());
}

TEST_F(RegionTest, FullHeadRetiresToTheAgeList)
{
    const TValue firstHead = ObjectRegions;
    LocalRoot list;
    // The growing list stays reachable, so collecting the head frees next to nothing and a second
    // region has to be opened.
    while (Region(ObjectRegions).Next == Nil)
        list = Cons(0, Nil, list);
    const TValue retired = Region(ObjectRegions).Next;
    EXPECT_NE(retired, firstHead);  // collected once before retiring
    // Less than a fifth of the retired region is free: more than 25600 of 32000 bytes are in use.
    EXPECT_GT(Region(retired).Used, Region(retired).Capacity - Region(retired).Capacity / 5);
    EXPECT_EQ(Region(retired).Collections, 1);
    EXPECT_EQ(Region(retired).Generation, 0);
    // Higher generation numbers are younger, and the oldest region has 0.
    EXPECT_EQ(Region(ObjectRegions).Generation, 1);
    EXPECT_EQ(Region(ObjectRegions).Capacity, MaxRegion);
    EXPECT_EQ(AgeList, retired);
    // The deadline is an amount of allocation and not a time: 3 * 32000 = 96000 bytes from now.
    EXPECT_EQ(Region(retired).Deadline, AllocatedTotal + 3 * MaxRegion);
}

TEST_F(RegionTest, HeadCollectedMoreThanTwentyTimesWithLargeContentsRetires)
{
    LocalRoot kept = IntegerList(0, 500);  // 500 * 20 bytes, above SmallRegion
    ASSERT_GT(Region(ObjectRegions).Used, SmallRegion);
    uint16_t mostCollections = 0;
    while (Region(ObjectRegions).Next == Nil) {
        // Noted before the allocation, because the one that retires the head puts a new region in
        // its place.
        mostCollections = std::max(mostCollections, Region(ObjectRegions).Collections);
        Cons(0, Nil, Nil);
    }
    // The head stays through 20 collections although its contents are above SmallRegion. The next
    // one retires it, and the count starts again at 1.
    EXPECT_EQ(mostCollections, 20);
    EXPECT_EQ(Region(Region(ObjectRegions).Next).Collections, 1);
    EXPECT_EQ(IntegersOf(kept).size(), 500u);
}

TEST_F(RegionTest, SmallHeadKeepsBeingCollected)
{
    LocalRoot kept = IntegerList(0, 10);
    // 96000 cells of 20 bytes would fill a 32000 byte region sixty times, enough to pass the limit
    // of twenty collections many times over.
    for (int i = 0; i < 30 * 3200; ++i)
        Cons(0, Nil, Nil);
    // The ten survivors stay below SmallRegion, so the head is not retired however often it is
    // collected.
    EXPECT_EQ(Region(ObjectRegions).Next, Nil);
    EXPECT_GT(Region(ObjectRegions).Collections, 25);
}

TEST_F(RegionTest, EmptiedOlderRegionLeavesTheChainOnSchedule)
{
    LocalRoot first;  // retires with the template turtle, which stays
    while (ObjectChain().size() < 2)
        first = Cons(0, Nil, first);
    // Dropping that cell leaves nothing of the first list in the region that becomes the middle
    // one, so it can empty completely.
    first = Cell(first).Rest;  // the cell that opened the new head
    LocalRoot second;
    while (ObjectChain().size() < 3)
        second = Cons(0, Nil, second);
    // From here on the middle region holds garbage alone, while the oldest still has the first
    // list.
    second = Nil;
    int64_t lastDeadline = 0;
    // The walk ends on the last entry of the age list. Allocating 100 bytes past its deadline
    // gives the scheduled collections their turn.
    for (TValue r = AgeList; r != Nil; r = Region(r).AgeNext)
        lastDeadline = Region(r).Deadline;
    while (AllocatedTotal < lastDeadline + 100)
        Cons(0, Nil, Nil);
    const std::vector<TValue> chain = ObjectChain();
    ASSERT_EQ(chain.size(), 2u);
    EXPECT_EQ(TurtleTemplate >> 16, chain[1] >> 16);
    // With the middle region gone, the head moves down from generation 2 to 1, so the numbers stay
    // without gaps.
    EXPECT_EQ(Region(ObjectRegions).Generation, 1);
    EXPECT_EQ(Region(chain[1]).Generation, 0);
    EXPECT_EQ(AgeList, chain[1]);
}

TEST_F(RegionTest, OlderRegionWithSurvivorsIsShrunkAndRescheduled)
{
    LocalRoot survivors = IntegerList(0, 50);
    LocalRoot list;
    while (Region(ObjectRegions).Next == Nil)
        list = Cons(0, Nil, list);
    // Collect replaces the region passed to it, so oldest names the new copy in the checks below.
    TValue oldest = Region(ObjectRegions).Next;
    ASSERT_EQ(survivors >> 16, oldest >> 16);
    list = Nil;
    EXPECT_EQ(Collect(oldest, true, SmallRegion), TCollectResult::Copied);
    // An older region receives no new objects and is cut to what its survivors use.
    EXPECT_EQ(Region(oldest).Capacity, Region(oldest).Used);
    // One collection before it retired and this one.
    EXPECT_EQ(Region(oldest).Collections, 2);
    EXPECT_EQ(IntegersOf(survivors).size(), 50u);
}

TEST_F(RegionTest, SmallOlderRegionMergesIntoItsOlderNeighbour)
{
    LocalRoot keepA = IntegerList(1, 3);
    LocalRoot a;
    while (ObjectChain().size() < 2)
        a = Cons(0, Nil, a);
    LocalRoot keepB = IntegerList(10, 3);
    LocalRoot b;
    while (ObjectChain().size() < 3)
        b = Cons(0, Nil, b);
    a = Nil;
    b = Nil;
    // Garbage in younger regions keeps older objects alive, so collect from
    // the head down; then the middle region is small enough to merge.
    Collect(ObjectRegions, false, MergeLimit);
    // The chain is listed from the head, so index 1 is the middle region and 2 the oldest.
    TValue middle = ObjectChain()[1];
    ASSERT_EQ(Collect(middle, true, MergeLimit), TCollectResult::Copied);
    TValue oldest = ObjectChain()[2];
    // Both regions are first copied down to their few survivors. Their sizes together are then
    // below MergeLimit, and the next collection of the middle one can merge.
    ASSERT_EQ(Collect(oldest, true, MergeLimit), TCollectResult::Copied);
    const uint16_t usedBoth = Region(middle).Used + Region(oldest).Used;
    ASSERT_LT(usedBoth, MergeLimit);
    EXPECT_EQ(Collect(middle, true, MergeLimit), TCollectResult::Merged);
    // After a merge the variable names the region that took in the survivors.
    EXPECT_EQ(middle, oldest);
    EXPECT_EQ(ObjectChain().size(), 2u);
    EXPECT_EQ(Region(ObjectRegions).Generation, 1);
    // Less may be in use than before, since garbage met while merging is not copied.
    EXPECT_LE(Region(oldest).Used, usedBoth);
    EXPECT_EQ(Region(oldest).Capacity, Region(oldest).Used);
    EXPECT_EQ(IntegersOf(keepA), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(IntegersOf(keepB), (std::vector<int32_t>{10, 11, 12}));
    EXPECT_EQ(keepA >> 16, oldest >> 16);
    EXPECT_EQ(keepB >> 16, oldest >> 16);
}

TEST_F(RegionTest, BigCleanCompactsIntoFewRegions)
{
    LocalRoot list = IntegerList(0, 12000);
    // 12000 cells of 20 bytes are 240000 bytes, which needs several regions of 32000.
    ASSERT_GE(ObjectChain().size(), 5u);
    TValue cut = list;
    // 99 steps from the first cell lead to the hundredth. Ending the list there keeps 0 to 99 and
    // turns the other 11900 cells into garbage.
    for (int i = 0; i < 99; ++i)
        cut = Cell(cut).Rest;
    Cell(cut).Rest = Nil;
    BigClean();
    EXPECT_LE(ObjectChain().size(), 2u);
    // The head is collected when it fills up and not by the schedule, so it has no deadline.
    EXPECT_EQ(Region(ObjectRegions).Deadline, NeverDeadline);
    EXPECT_EQ(IntegersOf(list).size(), 100u);
    EXPECT_EQ(IntegersOf(list).back(), 99);
}

TEST_F(RegionTest, SymbolChainGrowsWithoutMovingSymbols)
{
    std::vector<TValue> symbols;
    // The values are kept in a plain vector the collector does not know. They stay valid because
    // symbols are not moved, even when their chain grows.
    for (int i = 0; i < 2000; ++i)
        symbols.push_back(MakeSymbol());
    BigClean();
    int regions = 0;
    for (TValue r = SymbolRegions; r != Nil; r = Region(r).Next)
        ++regions;
    EXPECT_GE(regions, 3);
    EXPECT_EQ(Region(SymbolRegions).Flags & NeverCollected, NeverCollected);
    for (TValue s : symbols)
        EXPECT_EQ(TagOf(s), TTag::Symbol);
}

}  // namespace

// A collection leaves the head's survivors summarised; an older collection scans the head from
// there on, so the objects made after it that refer to the collected region still follow it.
TEST_F(RegionTest, OlderCollectionsScanTheHeadBeyondItsSummary)
{
    LocalRoot old = IntegerList(1, 3);
    LocalRoot filler;
    while (ObjectChain().size() < 2)
        filler = Cons(0, Nil, filler);
    // The one cell of filler in the new head links to the older region. It has to go, or the
    // summary below would show a reference.
    filler = Nil;
    Collect(ObjectRegions, false, SmallRegion);
    ASSERT_TRUE(SummaryComplete(ObjectRegions));
    ASSERT_FALSE(SummaryRefersTo(uint16_t(ObjectRegions >> 16), uint16_t(old >> 16)));
    LocalRoot late = Cons(0, Nil, old);
    // later refers to an object in the head itself, so the scan must leave that reference as it
    // is.
    LocalRoot later = Cons(0, late, Nil);
    ASSERT_EQ(late >> 16, ObjectRegions >> 16);
    // Allocating after the collection puts objects behind the summarised part.
    EXPECT_FALSE(SummaryComplete(ObjectRegions));

    const TValue oldRegion = old & 0xFFFF0000u;
    ASSERT_EQ(Collect(ObjectChain()[1], true, SmallRegion), TCollectResult::Copied);
    // The older region has a new number, so a reference in the head that was not followed would
    // now be wrong.
    EXPECT_NE(old & 0xFFFF0000u, oldRegion);
    // Packed fields: copied before they are compared.
    const TValue rest = Cell(late).Rest;
    const TValue first = Cell(later).First;
    EXPECT_EQ(rest, TValue(old));
    EXPECT_EQ(first, TValue(late));
    EXPECT_EQ(IntegersOf(rest), (std::vector<int32_t>{1, 2, 3}));
    // The scan also brought the summary up to date, and it names the region's new place.
    EXPECT_TRUE(SummaryComplete(ObjectRegions));
    EXPECT_TRUE(SummaryRefersTo(uint16_t(ObjectRegions >> 16), uint16_t(old >> 16)));
    SetHeapVerify(true);
    VerifyHeap();
    SetHeapVerify(false);
}

// The summary keeps the first and last object that refer to each region; a second older
// collection of the same data rescans just that span and still moves both ends.
TEST_F(RegionTest, OlderCollectionsRescanTheSpanOfReferringObjects)
{
    LocalRoot old = IntegerList(1, 3);
    LocalRoot filler;
    while (ObjectChain().size() < 2)
        filler = Cons(0, Nil, filler);
    filler = Nil;
    LocalRoot first = Cons(0, Nil, old);
    LocalRoot between = IntegerList(10, 50);
    // This cell refers to old through First and the earlier one through Rest, so both fields are
    // covered at the ends of the span.
    LocalRoot last = Cons(0, old, Nil);
    // Leaves the garbage behind: the head then holds first, between's first cell, last.
    Collect(ObjectRegions, false, SmallRegion);
    const auto head = uint16_t(ObjectRegions >> 16);
    ASSERT_EQ(first >> 16, head);
    // The span checks below rely on this order of offsets: first, then the cells of between, then
    // last.
    ASSERT_LT(first & 0xFFFF, between & 0xFFFF);
    ASSERT_LT(between & 0xFFFF, last & 0xFFFF);
    ASSERT_EQ(last >> 16, head);
    // The first pass builds the span by scanning the head, the second works from the recorded one.
    // old moves in both, so the entry is looked up again under its new region.
    for (int collection = 0; collection < 2; ++collection) {
        ASSERT_EQ(Collect(ObjectChain()[1], true, SmallRegion), TCollectResult::Copied);
        const TSummaryTarget* span = SummaryTarget(head, uint16_t(old >> 16));
        ASSERT_NE(span, nullptr);
        EXPECT_EQ(span->First, first & 0xFFFF);
        EXPECT_EQ(span->Last, last & 0xFFFF);
        const TValue rest = Cell(first).Rest;
        const TValue item = Cell(last).First;
        // Both ends must follow old on both passes, although the cells between them do not refer
        // to it.
        EXPECT_EQ(rest, TValue(old));
        EXPECT_EQ(item, TValue(old));
    }
    EXPECT_EQ(IntegersOf(between).size(), 50u);
    SetHeapVerify(true);
    VerifyHeap();
    SetHeapVerify(false);
}

// An older collection passes by a younger region only while that region's summary shows it
// refers to nothing there; storing an array item makes the region's summary stale.
TEST_F(RegionTest, OlderCollectionsFollowReferencesFromYoungerRegions)
{
    LocalRoot old = IntegerList(1, 3);
    LocalRoot filler;
    while (ObjectChain().size() < 2)
        filler = Cons(0, Nil, filler);
    // The head loses the one cell that referred to the older region.
    filler = Nil;
    Collect(ObjectRegions, false, SmallRegion);
    // The array and the list go into the present head, which becomes the middle region once the
    // third one opens.
    LocalRoot array = MakeAtom(ArrayKind + 1, 4);
    LocalRoot plain = IntegerList(7, 2);
    while (ObjectChain().size() < 3)
        filler = Cons(0, Nil, filler);
    filler = Nil;
    // The middle region gets a valid summary that names no older region, so the next older
    // collection passes it by.
    ASSERT_EQ(Collect(ObjectChain()[2], true, SmallRegion), TCollectResult::Copied);
    const uint16_t middle = uint16_t(ObjectChain()[1] >> 16);
    ASSERT_EQ(array >> 16, middle);
    ASSERT_TRUE(SummaryComplete(ObjectChain()[1]));
    EXPECT_FALSE(SummaryRefersTo(middle, uint16_t(old >> 16)));

    // The store refers to an older region, which is allowed, but the summary does not know of it.
    // If it stayed marked complete, the next collection would pass the array by and leave a
    // reference to the old place.
    SetArrayItem(array, 1, old);
    EXPECT_FALSE(SummaryComplete(ObjectChain()[1]));
    ASSERT_EQ(Collect(ObjectChain()[2], true, SmallRegion), TCollectResult::Copied);
    // The array item followed old to its new place.
    EXPECT_EQ(ArrayItem(array, 1), TValue(old));
    EXPECT_EQ(IntegersOf(ArrayItem(array, 1)), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(IntegersOf(plain), (std::vector<int32_t>{7, 8}));
    SetHeapVerify(true);
    // The heap check also covers references that were not read back above.
    VerifyHeap();
    SetHeapVerify(false);
}

}  // namespace kestrando

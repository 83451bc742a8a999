/*
 * Builds lists, arrays, symbols, frames, turtles and image holders, forces collections with
 * BigClean or stress mode, and reads everything back. Objects move when they are collected, so a
 * value needed later sits in a LocalRoot, on a stack or in another root, which the collector
 * updates; symbols stay in place. The later tests damage the heap on purpose and expect the
 * verifier or the collector to end the child process with code 99.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "interpreter/heap/value_stack.h"
#include "tests/interpreter/heap_test_support.h"

namespace kestrando {

using namespace heap_test;

namespace {

using CollectorTest = HeapTest;

TEST_F(CollectorTest, LongListSurvivesStressCollectionsInOrder)
{
    SetCollectorStress(true);
    LocalRoot list = IntegerList(0, 20000);
    BigClean();
    std::vector<int32_t> expected(20000);
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(IntegersOf(list), expected);
    // 20000 cells of 20 bytes need 400000 bytes, far more than one region holds, so the list's
    // order was kept across regions.
    EXPECT_GT(ObjectChain().size(), 1u);
}

TEST_F(CollectorTest, ConsHoldsTheMovedCopiesOfItsInputs)
{
    SetCollectorStress(true);
    LocalRoot first = IntegerAtom(1);
    LocalRoot rest = IntegerList(2, 3);
    // A plain copy is not updated, so it still shows the address from before Cons. The root must
    // differ from it afterwards, which proves that a collection took place inside the call.
    const TValue oldFirst = first;
    LocalRoot cell = Cons(7, first, rest);
    EXPECT_NE(static_cast<TValue>(first), oldFirst);
    // The plus sign makes a copy of the packed field, since the macro takes its arguments by
    // reference.
    EXPECT_EQ(+Cell(cell).First, static_cast<TValue>(first));
    EXPECT_EQ(+Cell(cell).Rest, static_cast<TValue>(rest));
    EXPECT_EQ(Cell(cell).Blanks, 7);
    EXPECT_EQ(IntegersOf(cell), (std::vector<int32_t>{1, 2, 3, 4}));
}

TEST_F(CollectorTest, DeeplyNestedListIsCopiedWithoutRecursion)
{
    SetCollectorStress(false);
    LocalRoot nested;
    // The nesting runs through First. A copier that called itself for it would need 100000 machine
    // frames.
    for (int i = 0; i < 100000; ++i)
        nested = Cons(0, nested, Nil);
    BigClean();
    int depth = 0;
    // A bare value is enough for the walk because nothing is allocated in the loop.
    for (TValue v = nested; v != Nil; v = Cell(v).First)
        ++depth;
    EXPECT_EQ(depth, 100000);
}

TEST_F(CollectorTest, ArraysSymbolsAndPrefixedWordsKeepTheirReferences)
{
    // Three items of four bytes make the length 12.
    LocalRoot array = MakeAtom(ArrayKind + 3, 12);
    for (unsigned n = 1; n <= 3; ++n) {
        // Built before the store, so that array is read from its root after a possible collection
        // in IntegerList.
        const TValue item = IntegerList(static_cast<int32_t>(10 * n), 2);
        SetArrayItem(array, n, item);
    }
    // Needs no root: symbols are neither moved nor dropped, and the same value is used after both
    // collections.
    const TValue symbol = MakeSymbol();
    Symbol(symbol).Value = IntegerList(5, 1);
    Symbol(symbol).Name = MakePrefixedWord('"', 3, IntegerAtom(42));
    BigClean();
    // The second collection starts from the copies made by the first, so a reference left pointing
    // at the old place would show here.
    BigClean();
    EXPECT_EQ(TagOf(symbol), TTag::Symbol);
    EXPECT_EQ(IntegersOf(Symbol(symbol).Value), std::vector<int32_t>{5});
    EXPECT_EQ(PrefixedWord(Symbol(symbol).Name).Prefix, '"');
    EXPECT_EQ(IntegerOf(PrefixedWord(Symbol(symbol).Name).Word), 42);
    for (unsigned n = 1; n <= 3; ++n)
        EXPECT_EQ(IntegersOf(ArrayItem(array, n)), (std::vector<int32_t>{int32_t(10 * n), int32_t(10 * n + 1)}));
}

TEST_F(CollectorTest, StacksTurtlesAndBindingsAreRoots)
{
    PushValue(IntegerAtom(1));
    PushValue(IntegerList(2, 2));
    {
        // These roots end with the block. From then on the frame alone keeps the atom and the list
        // alive.
        LocalRoot item = IntegerAtom(10);
        LocalRoot lines = IntegerList(11, 1);
        PushFullFrame(ProcedureFrameCode, 3, 2, 1, item, lines, Nil, Nil, 5, 6, 1, 300, 2, 4, Nil);
    }
    Frame(OpStack).SavedItem = IntegerAtom(13);
    const TValue symbol = MakeSymbol();
    Frame(OpStack).Extra = MakeSavedBinding(0x08, symbol, IntegerAtom(14), Nil);
    TurtleList = MakeTurtle();
    Turtle(TurtleList).Shape = IntegerAtom(20);
    Turtle(TurtleList).Next = MakeTurtle();
    // Reachable just through the first turtle's Next, so the collector has to follow the chain.
    Turtle(Turtle(TurtleList).Next).TintCache = IntegerAtom(21);
    Turtle(TurtleTemplate).Shape = IntegerAtom(22);
    BigClean();
    BigClean();

    EXPECT_EQ(IntegerOf(Frame(OpStack).Item), 10);
    EXPECT_EQ(IntegersOf(Frame(OpStack).Lines), std::vector<int32_t>{11});
    EXPECT_EQ(IntegerOf(SavedBinding(Frame(OpStack).Extra).SavedValue), 14);
    EXPECT_EQ(+SavedBinding(Frame(OpStack).Extra).Symbol, symbol);
    EXPECT_EQ(IntegerOf(Turtle(TurtleList).Shape), 20);
    EXPECT_EQ(IntegerOf(Turtle(Turtle(TurtleList).Next).TintCache), 21);
    EXPECT_EQ(IntegerOf(Turtle(TurtleTemplate).Shape), 22);
    TValue saved;
    // Popping the frame hands out its saved item. The value stack then comes back in reverse
    // order, the list before the 1.
    PopFrameValue(saved);
    EXPECT_EQ(IntegerOf(saved), 13);
    EXPECT_EQ(IntegersOf(PopValue()), (std::vector<int32_t>{2, 3}));
    EXPECT_EQ(IntegerOf(PopValue()), 1);
}

TEST_F(CollectorTest, CollectionEmptiesTheFreeLists)
{
    SetCollectorStress(false);
    // One element and one frame are pushed and popped to put an entry on both free lists.
    PushValue(Nil);
    PopValue();
    PushFrame(300, 0, 1, 0, Nil);
    PopFrame();
    ASSERT_NE(FreeStackElements, Nil);
    ASSERT_NE(FreeOpFrames, Nil);

    BigClean();
    EXPECT_EQ(FreeStackElements, Nil);
    EXPECT_EQ(FreeOpFrames, Nil);

    const int64_t before = AllocatedTotal;
    PushValue(Nil);
    PushFrame(300, 0, 1, 0, Nil);
    // With the lists empty, both pushes have to allocate, exactly one element and one frame.
    EXPECT_EQ(AllocatedTotal - before, int64_t(sizeof(TStackElement) + sizeof(TOpFrame)));
}

TEST_F(CollectorTest, UnreachablePhaseLosesItsBitmapsExactlyOnce)
{
    // The first two holders have no root and must go. The 0 means that there is no second bitmap,
    // so three handles are deleted for two holders.
    MakeImageHolder(101, 102);
    MakeImageHolder(103, 0);
    LocalRoot kept = MakeImageHolder(104, 105);
    EXPECT_EQ(CreatedImages, 3u);

    BigClean();
    BigClean();
    // Sorted because the order of deletion does not matter, while a handle deleted twice would
    // still show.
    std::sort(DeletedHandles.begin(), DeletedHandles.end());
    EXPECT_EQ(DeletedHandles, (std::vector<uint16_t>{101, 102, 103}));
    EXPECT_EQ(DeletedImages, 2u);
    EXPECT_EQ(+ImagePhase(kept).ColourBitmap, 104);

    DeletedHandles.clear();
    DeleteAllImageHandles();
    // The second call must find nothing left to delete.
    DeleteAllImageHandles();
    EXPECT_EQ(DeletedHandles, (std::vector<uint16_t>{104, 105}));
}

TEST_F(CollectorTest, PhaseMovedToAnotherRegionStaysInThatRegionsChain)
{
    LocalRoot phase = MakeImageHolder(7, 8);
    LocalRoot ballast = IntegerList(0, 3000);
    BigClean();
    ASSERT_EQ(TagOf(phase), TTag::ImagePhase);
    bool found = false;
    // The upper 16 bits of a value name its region. The phase must be in the chain of the region
    // it lies in now, since that chain leads to its bitmaps.
    for (TValue p = Region(phase & 0xFFFF0000u).FirstPhase; p != Nil; p = ImagePhase(p).NextInRegion)
        found = found || p == phase;
    EXPECT_TRUE(found);
    EXPECT_TRUE(DeletedHandles.empty());
}

TEST_F(CollectorTest, VerifierPassesOnAHealthyHeap)
{
    SetHeapVerify(true);
    LocalRoot list = IntegerList(0, 5000);
    MakeImageHolder(1, 2);
    BigClean();
    VerifyHeap();
    SetHeapVerify(false);
}

TEST_F(CollectorTest, VerifierCatchesAReferenceIntoTheMiddleOfAnObject)
{
    LocalRoot list = IntegerList(0, 2);
    // Two bytes past the start of a cell is inside an object, where no reference may point.
    LocalRoot bad = static_cast<TValue>(list) + 2;
    EXPECT_EXIT(VerifyHeap(), ::testing::ExitedWithCode(99), "heap check(.|\n)*internal error 1");
}

TEST_F(CollectorTest, VerifierCatchesAnOlderObjectReferringToAYoungerOne)
{
    LocalRoot old = Cons(0, Nil, Nil);
    LocalRoot symbol = MakeSymbol();
    LocalRoot filler;
    // Fills the head until a second region opens, which leaves old in the older one.
    while (Region(ObjectRegions).Next == Nil)
        filler = Cons(0, Nil, filler);
    ASSERT_NE(old >> 16, ObjectRegions >> 16);
    // A reference to a symbol is allowed from an object of whatever age, so this check passes.
    Cell(old).First = symbol;
    VerifyHeap();
    LocalRoot young = IntegerAtom(7);
    // Other references may lead to the same or an older region but not to a younger one. This
    // store breaks that rule, and the message must name both ends with their generations.
    Cell(old).Rest = young;
    EXPECT_EXIT(VerifyHeap(), ::testing::ExitedWithCode(99),
                "heap check: list cell rest at [0-9a-f]+ \\(tag 0\\) in region [0-9a-f]+ \\(generation 0\\) refers to "
                "[0-9a-f]+ \\(tag 1\\) in younger region [0-9a-f]+ \\(generation 1\\)(.|\n)*internal error 1");
}

TEST_F(CollectorTest, UnknownTagIsFatal)
{
    LocalRoot cell = Cons(0, Nil, Nil);
    *HeapAddress(cell) = 10;
    // The first field of the cell now holds 10, which is no tag the collector knows, so it stops
    // with internal error 1.
    EXPECT_EXIT(BigClean(), ::testing::ExitedWithCode(99), "internal error 1");
}

}  // namespace

}  // namespace kestrando

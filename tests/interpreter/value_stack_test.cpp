/*
 * Checks the value stack and the operation frame stack, which live in the collected heap as linked
 * elements headed by ValueStack and OpStack. Pushes and pops must keep order, reuse released
 * elements and keep CallDepth in step. The contents must survive a collection. Misuse ends the
 * process with exit code 99, so those cases run as gtest exit tests, in a child process that
 * leaves the stacks of this one unchanged.
 */
#include <gtest/gtest.h>

#include "interpreter/heap/value_stack.h"
#include "tests/interpreter/heap_test_support.h"

namespace kestrando {

using namespace heap_test;

namespace {

using ValueStackTest = HeapTest;

TEST_F(ValueStackTest, PushPopAndPeek)
{
    for (int32_t n = 1; n <= 3; ++n)
        PushValue(IntegerAtom(n));
    // Index 0 is the top, so after pushing 1, 2, 3 index 2 is the bottom value.
    EXPECT_EQ(IntegerOf(PeekValue(0)), 3);
    EXPECT_EQ(IntegerOf(PeekValue(2)), 1);
    TValue v;
    PopValue(v);
    EXPECT_EQ(IntegerOf(v), 3);
    EXPECT_EQ(IntegerOf(PopValue()), 2);
    EXPECT_EQ(IntegerOf(PopValue()), 1);
    EXPECT_EQ(ValueStack, Nil);
}

TEST_F(ValueStackTest, PoppedElementsAreReused)
{
    PushValue(Nil);
    PopValue();
    // Taken when one released value element is waiting. The next value push reuses it, the first
    // frame is new and the second frame reuses the first, so only one TOpFrame is added to the
    // total.
    const int64_t before = AllocatedTotal;
    PushValue(Nil);
    PushFrame(300, 0, 0, 0, Nil);
    PopFrame();
    PushFrame(300, 0, 0, 0, Nil);
    EXPECT_EQ(AllocatedTotal - before, int64_t{sizeof(TOpFrame)});
}

TEST_F(ValueStackTest, ReadingBelowTheBottomIsFatal)
{
    PushValue(Nil);
    PushValue(Nil);
    // Two values are on the stack, so index 2 is one past the bottom.
    EXPECT_EXIT(PeekValue(2), ::testing::ExitedWithCode(99), "internal error 6");
    PopValue();
    PopValue();
    EXPECT_EXIT(PopValue(), ::testing::ExitedWithCode(99), "internal error 6");
    EXPECT_EXIT(PopFrame(), ::testing::ExitedWithCode(99), "internal error 6");
}

TEST_F(ValueStackTest, FrameInputLimits)
{
    struct Case {
        uint8_t state, wanted, maxInputs;
    };
    // States 11 and 12 raise the limit to 255 inputs whatever is wanted; in the other rows the
    // limit equals the wanted count.
    for (const Case& c : {Case{0, 2, 2}, Case{10, 3, 3}, Case{11, 2, 255}, Case{12, 0, 255}, Case{13, 1, 1}}) {
        PushFrame(300, c.state, c.wanted, 1, Nil);
        EXPECT_EQ(Frame(OpStack).MaxInputs, c.maxInputs) << int{c.state};
        EXPECT_EQ(Frame(OpStack).Wanted, c.wanted);
        EXPECT_EQ(Frame(OpStack).Taken, 1);
        EXPECT_EQ(Frame(OpStack).Pending, 0);
        PopFrame();
    }
}

TEST_F(ValueStackTest, FullFrameKeepsEveryFieldAndCountsProcedureCalls)
{
    SetCollectorStress(true);  // the frame's references survive its own allocation
    LocalRoot item = IntegerAtom(1);
    LocalRoot saved = IntegerAtom(2);
    PushFullFrame(ProcedureFrameCode, 11, 3, 1, item, Nil, Nil, Nil, -5, 70000, 4, 555, 6, 7, saved);
    // A frame with another code goes on top: CallDepth stays 1, as only the ProcedureFrameCode
    // frame counts.
    PushFullFrame(300, 0, 1, 0, Nil, Nil, Nil, Nil, 0, 0, 0, 0, 0, 0, Nil);
    EXPECT_EQ(CallDepth, 1);
    PopFrame();
    const TOpFrame& f = Frame(OpStack);
    EXPECT_EQ(f.State, 11);
    // The full form stores the limit it is given, where PushFrame would set 255 for state 11.
    EXPECT_EQ(f.MaxInputs, 3);
    // The unary plus makes a copy, because the gtest macros take their arguments by reference.
    EXPECT_EQ(+f.Counter, -5);
    EXPECT_EQ(+f.Index, 70000);
    EXPECT_EQ(f.SavedPrevClass, 4);
    EXPECT_EQ(+f.SavedCode, 555);
    EXPECT_EQ(f.SavedClass, 6);
    EXPECT_EQ(f.SavedInputs, 7);
    EXPECT_EQ(+f.Item, static_cast<TValue>(item));
    TValue v;
    // Pops the frame and hands over its saved value in one step, which also takes CallDepth back
    // to 0.
    PopFrameValue(v);
    EXPECT_EQ(v, static_cast<TValue>(saved));
    EXPECT_EQ(CallDepth, 0);
    EXPECT_EQ(OpStack, Nil);
}

TEST_F(ValueStackTest, NestedStackCopiesSurviveThroughTheirRegistration)
{
    PushValue(IntegerAtom(1));
    TValue savedStack = ValueStack;
    // Once ValueStack is Nil, the old elements hang only on this local variable. The guard makes
    // it a root, without which BigClean could release them.
    ValueStackRootGuard guard(savedStack);
    ValueStack = Nil;
    PushValue(IntegerAtom(2));
    BigClean();
    EXPECT_EQ(IntegerOf(PopValue()), 2);
    ValueStack = savedStack;
    EXPECT_EQ(IntegerOf(PopValue()), 1);
}

TEST_F(ValueStackTest, RootRegistrationLimitsAreFatal)
{
    static TValue globals[StackRootLimit];
    EXPECT_EXIT(
        {
            for (TValue& g : globals)
                RegisterValueStackRoot(g);
        },
        ::testing::ExitedWithCode(99), "internal error 4");
    EXPECT_EXIT(DropFrameStackRoots(2), ::testing::ExitedWithCode(99), "internal error 5");
    // Forms a reference to a place inside a heap block, just past its header. Such a variable is
    // refused as a root.
    TValue& inHeap = *reinterpret_cast<TValue*>(RegionBlocks[ObjectRegions >> 16] + RegionHeaderSize);
    EXPECT_EXIT(RegisterFrameStackRoot(inHeap), ::testing::ExitedWithCode(99), "internal error 123");
}

}  // namespace

}  // namespace kestrando

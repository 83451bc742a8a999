// The stacks below their marks are walked only where they refer to the region being collected;
// with the heap check on, every collection also confirms that no stack record was left behind.
#include <gtest/gtest.h>

#include "interpreter/heap/collector.h"
#include "interpreter/heap/stack_marks.h"
#include "interpreter/heap/value_stack.h"
#include "tests/interpreter/heap_test_support.h"

namespace kestrando {

using namespace heap_test;

namespace {

constexpr uint16_t TestFrameCode = 300;

class StackMarksTest : public HeapTest {
protected:
    void SetUp() override
    {
        HeapTest::SetUp();
        SetHeapVerify(true);
    }
    void TearDown() override
    {
        SetHeapVerify(false);
        HeapTest::TearDown();
    }
};

TValue FrameItem(TValue frame) { return Frame(frame).Item; }

TEST_F(StackMarksTest, ValuesBelowTheMarkFollowEveryCollection)
{
    for (int32_t n = 0; n < 3000; ++n)
        PushValue(IntegerList(n, 2));
    Collect(ObjectRegions, false, SmallRegion);
    ASSERT_FALSE(ValueStackMarks[0].Segments.empty());
    ASSERT_GT(ObjectChain().size(), 3u);
    BigClean();
    for (int32_t n = 2999; n >= 2000; --n)
        ASSERT_EQ(IntegersOf(PopValue()), (std::vector<int32_t>{n, n + 1}));
    for (int32_t n = 0; n < 10; ++n)
        PushValue(IntegerList(-n, 1));
    Collect(ObjectRegions, false, SmallRegion);
    BigClean();
    for (int32_t n = 9; n >= 0; --n)
        ASSERT_EQ(IntegersOf(PopValue()), (std::vector<int32_t>{-n}));
    for (int32_t n = 1999; n >= 0; --n)
        ASSERT_EQ(IntegersOf(PopValue()), (std::vector<int32_t>{n, n + 1}));
    EXPECT_EQ(ValueStack, Nil);
}

// Cases of frames changed in place: after pops, the two frames at the top (the mark stays below
// them); further down, told as changed or with the marks dropped.
TEST_F(StackMarksTest, FramesChangedInPlaceFollowTheNextCollection)
{
    enum class TTold { Nothing, Changed, Dropped };
    struct TCase {
        unsigned popped;
        unsigned depth;  // of the changed frame, 0 for the top
        TTold told;
    };
    for (const TCase& c : {TCase{50, 0, TTold::Nothing}, TCase{50, 1, TTold::Nothing}, TCase{1, 1, TTold::Nothing},
                           TCase{0, 40, TTold::Changed}, TCase{0, 97, TTold::Changed}, TCase{0, 1, TTold::Changed},
                           TCase{0, 40, TTold::Dropped}}) {
        SCOPED_TRACE(testing::Message() << "popped " << c.popped << ", depth " << c.depth);
        StartHeap();
        SetHeapVerify(true);
        for (int32_t n = 0; n < 100; ++n)
            PushFrame(TestFrameCode, 0, 0, 0, IntegerList(n, 1));
        // The frames retire with the head, so that a young collection has no other reason to
        // walk them.
        LocalRoot filler;
        while (ObjectChain().size() < 2)
            filler = Cons(0, Nil, filler);
        filler = Nil;
        Collect(ObjectRegions, false, SmallRegion);
        ASSERT_FALSE(FrameStackMarks[0].Segments.empty());
        ASSERT_NE(OpStack >> 16, ObjectRegions >> 16);
        for (unsigned n = 0; n < c.popped; ++n)
            PopFrame();
        TValue frame = OpStack;
        for (unsigned n = 0; n < c.depth; ++n)
            frame = Frame(frame).Next;
        const TValue item = IntegerList(1000, 3);
        Frame(frame).Item = item;
        if (c.told == TTold::Changed)
            NoteChangedFrame(frame);
        if (c.told == TTold::Dropped)
            DropFrameStackMarks();
        Collect(ObjectRegions, false, SmallRegion);
        frame = OpStack;
        for (unsigned n = 0; n < c.depth; ++n)
            frame = Frame(frame).Next;
        EXPECT_NE(FrameItem(frame) >> 16, item >> 16);
        EXPECT_EQ(IntegersOf(FrameItem(frame)), (std::vector<int32_t>{1000, 1001, 1002}));
        int32_t expected = 99 - static_cast<int32_t>(c.popped);
        for (TValue f = OpStack; f != Nil; f = Frame(f).Next, --expected) {
            if (f != frame) {
                ASSERT_EQ(IntegersOf(FrameItem(f)), (std::vector<int32_t>{expected}));
            }
        }
    }
}

}  // namespace

}  // namespace kestrando

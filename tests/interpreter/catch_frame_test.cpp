/*
 * Exercises leaving interpreter code through an exception and the exits taken for internal errors.
 * While a CatchFrameArming object lives, JumpToCatchFrame throws CatchFrame; with none alive it
 * ends the process. The handler calls Recover, which puts the root counts back to their values at
 * arming, so the arming has to precede the roots it is meant to undo.
 */
#include <gtest/gtest.h>

#include "interpreter/base/fatal_errors.h"
#include "interpreter/heap/catch_frame.h"
#include "interpreter/heap/value_stack.h"
#include "tests/interpreter/heap_test_support.h"

namespace kestrando {

using namespace heap_test;

namespace {

using CatchFrameTest = HeapTest;

TEST_F(CatchFrameTest, RecoveryRestoresProtectCountAndRootCounts)
{
    const uint16_t protectCount = ProtectCount;
    const uint16_t valueRoots = ValueStackRootCount;
    const uint16_t frameRoots = OpStackRootCount;
    TValue a = Nil, b = Nil, c = Nil;
    CatchFrameArming arming;
    try {
        Protect(a);
        Protect(b);
        RegisterValueStackRoot(c);
        RegisterFrameStackRoot(c);
        // Unwinding destroys this local before the handler runs, so its cleanup comes ahead of
        // Recover.
        LocalRoot local;
        ErrorCode = 28;
        JumpToCatchFrame(1024);
    } catch (const CatchFrame&) {
        arming.Recover();
    }
    EXPECT_EQ(ErrorCode, 28);
    EXPECT_EQ(ProtectCount, protectCount);
    EXPECT_EQ(ValueStackRootCount, valueRoots);
    EXPECT_EQ(OpStackRootCount, frameRoots);
}

TEST_F(CatchFrameTest, NestedArmingRestoresTheEnclosingOne)
{
    EXPECT_FALSE(CatchFrameArmed());
    {
        CatchFrameArming outer;
        {
            // Leaving the inner scope must give the arming back to outer; merely switching it off
            // would make the jump below end the process.
            CatchFrameArming inner;
            EXPECT_TRUE(CatchFrameArmed());
        }
        EXPECT_TRUE(CatchFrameArmed());
        bool caught = false;
        try {
            JumpToCatchFrame(1024);
        } catch (const CatchFrame&) {
            caught = true;
        }
        EXPECT_TRUE(caught);
    }
    EXPECT_FALSE(CatchFrameArmed());
    EXPECT_EXIT(JumpToCatchFrame(99), ::testing::ExitedWithCode(99), "internal error 99");
}

TEST_F(CatchFrameTest, ProtectStackOverflowIsError9)
{
    const uint16_t protectCount = ProtectCount;
    // The values live outside the try block, so they still exist when Recover drops the entries
    // that refer to them.
    std::vector<TValue> many(ProtectStackSize);
    CatchFrameArming arming;
    ErrorCode = 0;
    bool caught = false;
    try {
        for (TValue& v : many)
            Protect(v);
    } catch (const CatchFrame&) {
        arming.Recover();
        caught = true;
    }
    EXPECT_TRUE(caught);
    EXPECT_EQ(ErrorCode, 9);
    EXPECT_EQ(ProtectCount, protectCount);
    // Building a list afterwards shows that the heap remains usable after the overflow.
    LocalRoot list = IntegerList(0, 10);
    EXPECT_EQ(IntegersOf(list).size(), 10u);
}

TEST_F(CatchFrameTest, InternalErrorUsesTheDisplayHook)
{
    // The statement runs in a child process, so the hook set there does not stay behind in the
    // parent. The exit status is 99 although the reported code is 555.
    EXPECT_EXIT(
        {
            InternalErrorDisplay = [](uint16_t code) { std::fprintf(stderr, "shown %u\n", unsigned{code}); };
            InternalError(555);
        },
        ::testing::ExitedWithCode(99), "shown 555");
}

}  // namespace

}  // namespace kestrando

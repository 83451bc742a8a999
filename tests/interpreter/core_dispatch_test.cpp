/*
 * Checks the table that leads from primitive codes to core handlers. A recording handler notes the
 * code and argument count it receives and can leave an error behind, so the tests see both the
 * routing and the bookkeeping of FailedPrimitive. Output goes to a capturing sink, since codes
 * without a case write question marks there. Handlers and dispatcher are global state, which
 * TearDown clears for the next test.
 */
#include "interpreter/vocabulary/core_dispatch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interpreter/base/error_state.h"
#include "interpreter/errors/error_context.h"
#include "interpreter/heap/regions.h"
#include "interpreter/output/output_channels.h"
#include "interpreter/vocabulary/primitive_table.h"

namespace kestrando {

namespace {

// The defaulted comparison lets a test match code and count together in one expectation.
struct Call {
    uint16_t code;
    uint8_t count;
    bool operator==(const Call&) const = default;
};
std::vector<Call> Calls;
// A nonzero value makes Handler fail with that code; zero leaves ErrorCode alone.
uint16_t ErrorToLeave = 0;

TValue Handler(uint16_t code, uint8_t count)
{
    Calls.push_back({code, count});
    if (ErrorToLeave)
        ErrorCode = ErrorToLeave;
    // A fixed result lets the tests tell that the dispatcher passed the handler's value on.
    return 5;
}

struct CaptureSink : TTextSink {
    std::string text;
    void Write(std::string_view t) override { text += t; }
};

class CoreDispatchTest : public testing::Test {
protected:
    void SetUp() override
    {
        saved_ = StandardOutputText;
        StandardOutputText = &sink_;
        Calls.clear();
        ErrorToLeave = 0;
        ErrorCode = 0;
        FailedPrimitive = 0;
    }
    void TearDown() override
    {
        StandardOutputText = saved_;
        for (uint16_t code = 0; code < PrimitiveTableSize; ++code)
            SetCoreHandler(code, nullptr);
        SetDispatcher(TDispatcherName::Core, nullptr);
        ErrorCode = 0;
        FailedPrimitive = 0;
    }
    CaptureSink sink_;
    TTextSink* saved_ = nullptr;
};

TEST_F(CoreDispatchTest, OperatorsShareTheHandlerOfTheirPrimitive)
{
    const std::pair<uint16_t, uint16_t> pairs[] = {{274, 136}, {275, 125}, {276, 126}, {277, 127},
                                                   {280, 113}, {281, 114}, {285, 115}};
    for (auto [op, primitive] : pairs) {
        // Setting the handler under the operator and clearing it under the primitive proves that
        // both codes reach one slot. Seven pairs with two calls apiece make the 14 recorded calls.
        SetCoreHandler(op, Handler);
        EXPECT_EQ(DispatchCorePrimitives(primitive, 3), 5u);
        EXPECT_EQ(DispatchCorePrimitives(op, 2), 5u);
        SetCoreHandler(primitive, nullptr);
    }
    ASSERT_EQ(Calls.size(), 14u);
    // Sharing a slot does not change the code: the handler receives the one it was called with,
    // and can tell 136 from 274.
    EXPECT_EQ(Calls[0], (Call{136, 3}));
    EXPECT_EQ(Calls[1], (Call{274, 2}));
    // <= and >= keep handlers of their own.
    SetCoreHandler(280, Handler);
    // Clearing 282 must leave the handler set through 280 in place, which 113 then still finds.
    SetCoreHandler(282, nullptr);
    EXPECT_EQ(DispatchCorePrimitives(113, 2), 5u);
}

TEST_F(CoreDispatchTest, RecordsTheFirstFailingPrimitive)
{
    SetCoreHandler(92, Handler);
    // A call that leaves no error must not record its code.
    DispatchCorePrimitives(92, 1);
    EXPECT_EQ(FailedPrimitive, 0);
    ErrorToLeave = 258;
    DispatchCorePrimitives(92, 1);
    EXPECT_EQ(FailedPrimitive, 92);
    // An inner primitive failed first: its code stays.
    FailedPrimitive = 97;
    DispatchCorePrimitives(92, 1);
    EXPECT_EQ(FailedPrimitive, 97);
}

TEST_F(CoreDispatchTest, CodesWithoutACaseWriteQuestionMarks)
{
    // These codes write their marks and return Nil, and the process goes on, unlike code 92
    // without a handler, which ends it.
    EXPECT_EQ(DispatchCorePrimitives(278, 1), Nil);
    EXPECT_EQ(DispatchCorePrimitives(151, 1), Nil);
    EXPECT_EQ(sink_.text, "??????\r\n??????\r\n");
    SetCoreHandler(279, Handler);
    SetCoreHandler(151, Handler);
    EXPECT_TRUE(Calls.empty());
}

TEST_F(CoreDispatchTest, InstallRegistersTheDispatcherAndItsOwnHandlers)
{
    // The heap is set up before the primitives are installed, since the installed handlers are run
    // below.
    ASSERT_TRUE(InitHeap());
    InstallCorePrimitives();
    for (const TDispatchRange& range : DispatchRanges)
        if (range.Dispatcher == TDispatcherName::Core) {
            // Both ends of a range belong to it, so Last is checked too.
            for (unsigned code = range.First; code <= range.Last; ++code)
                EXPECT_EQ(PrimitiveTable[code], DispatchCorePrimitives) << code;
        }
    // 143 and 144 return Nil without writing; 142 also returns Nil but writes text ending in a
    // line break.
    EXPECT_EQ(DispatchPrimitive(143, 0), Nil);
    EXPECT_EQ(DispatchPrimitive(144, 0), Nil);
    EXPECT_TRUE(sink_.text.empty());
    EXPECT_EQ(DispatchPrimitive(142, 0), Nil);
    EXPECT_FALSE(sink_.text.empty());
    EXPECT_EQ(sink_.text.substr(sink_.text.size() - 2), "\r\n");
}

using CoreDispatchDeathTest = CoreDispatchTest;

TEST_F(CoreDispatchDeathTest, CodeWithoutHandlerIsUnassigned)
{
    // No handler is set here, so the call ends the process with status 99 and 25 in its message.
    EXPECT_EXIT(DispatchCorePrimitives(92, 1), testing::ExitedWithCode(99), "25");
}

}  // namespace

}  // namespace kestrando

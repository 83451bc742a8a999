#pragma once
// The state and steps of one evaluation; shared by the evaluator's source files.

#include <cstdint>

#include "interpreter/base/error_codes.h"
#include "interpreter/base/error_state.h"
#include "interpreter/base/frame_codes.h"
#include "interpreter/base/heap_value.h"
#include "interpreter/heap/objects.h"
#include "interpreter/heap/value_stack.h"
#include "interpreter/host/evaluator_hooks.h"

namespace kestrando {

// Where the run loop goes next.
enum class TStep : uint8_t {
    Fetch,      // read the next token
    Reexamine,  // decide again on the current token against the new top frame
    ErrorPath,  // an error is pending in ErrorCode
    Exit,       // the evaluation has ended (Mode is set)
};

class TEvaluator {
public:
    // The position: the cell whose First is the next item, the lines still to run,
    // the cell of the last item taken and the class of the last token.
    TValue CurrentCell = Nil;
    TValue Lines = Nil;
    TValue LastCell = Nil;
    uint8_t PrevClass = ClassEndOfLine;

    // The current token; its item is also the previous item after each fetch.
    uint16_t Code = 0;
    uint8_t Class = 0;
    uint8_t Inputs = 0;
    TValue Item = Nil;
    TValue PreviousItem = Nil;

    uint8_t TestFlag = 2;
    bool TailCalls = true;
    bool ReadingItem = false;
    uint8_t Mode = 0;
    uint16_t NotedProtectCount = 0;
    uint16_t PrimitiveCode = 0;  // the primitive being run, for FailedPrimitive

    // The loop, from a fetch or from the error path.
    void Run(TStep step);

    // Instruction items.
    bool NextInstructionItem();
    bool ReadInstructionItem();
    bool ReadNumberItem();
    bool TakeLiteralItem(TValue value);
    // The class of the item read and its action after the previous class.
    bool ClassifyItem();

    // Frames.
    bool CloseInputs(TValue frame);
    bool AddPending(TValue frame);
    TStep PassResult(TValue result, TValue item);
    TStep Decide();
    TStep Shift();
    TStep Reduce();
    TStep Dispatch();
    TStep CallProcedure();
    TStep EndBody();
    uint8_t RestoreFrame(TValue frame);
    TStep RunBody(uint16_t kind, TValue list, bool wantsOutput, int32_t counter = 0, int32_t index = 0,
                  TValue extra = Nil, TValue savedStack = Nil);
    TStep EndLoop();
    TStep EndWithoutOutput();
    TStep Output(TValue value);

    // Errors.
    TStep Fail(uint16_t code, TValue datum = Nil);
    TStep FailPrimitive(uint16_t code, TValue datum = Nil);
    void DidNotOutput(TValue item);
    bool UnwindToCatch(TValue tag);
    // Pops frames, restoring procedures' bindings and tell levels, until target is on top or
    // the bottom frame is reached.
    void UnwindTo(TValue target);
    void UnwindAll();
    TStep ErrorPath();
    uint16_t ErrorLineNumber();

    // The evaluator's own primitives and frames.
    TStep ReduceControl(uint16_t code);
    // The control primitives, one handler each; callerWants: the frame below takes a value.
    using TControlHandler = TStep (TEvaluator::*)(uint16_t code, bool callerWants);
    TStep RunPrimitive(uint16_t code, bool callerWants);
    TStep DotPrimitivesPrimitive(uint16_t code, bool callerWants);
    TStep RepeatPrimitive(uint16_t code, bool callerWants);
    TStep RepCountPrimitive(uint16_t code, bool callerWants);
    TStep StopOrOutputPrimitive(uint16_t code, bool callerWants);
    TStep LocalPrimitive(uint16_t code, bool callerWants);
    TStep IfTrueIfFalsePrimitive(uint16_t code, bool callerWants);
    TStep CatchPrimitive(uint16_t code, bool callerWants);
    TStep ThrowPrimitive(uint16_t code, bool callerWants);
    TStep ErrorPrimitive(uint16_t code, bool callerWants);
    TStep MakeErrorPrimitive(uint16_t code, bool callerWants);
    TStep WaitUntilPrimitive(uint16_t code, bool callerWants);
    TStep IfPrimitive(uint16_t code, bool callerWants);
    TStep TestPrimitive(uint16_t code, bool callerWants);
    TStep WhilePrimitive(uint16_t code, bool callerWants);
    TStep ForPrimitive(uint16_t code, bool callerWants);
    TStep ForeachPrimitive(uint16_t code, bool callerWants);
    TStep CasePrimitive(uint16_t code, bool callerWants);
    TStep LetPrimitive(uint16_t code, bool callerWants);
    TStep AskPrimitive(uint16_t code, bool callerWants);
    TStep EachPrimitive(uint16_t code, bool callerWants);
    TStep ApplyPrimitive(uint16_t code, bool callerWants);
    TStep MapPrimitive(uint16_t code, bool callerWants);
    TStep FilterGeneratePrimitive(uint16_t code, bool callerWants);
    TStep ReduceLoop();
    TStep ReduceTell();
    TStep ReduceWait();
    TStep ReduceRunFrame();
    TStep ReduceEditor(uint16_t code);
    TStep StopOrOutput(uint16_t code);
    TStep Throw();

    // Count check of the top frame: errors 7 and 17 with FailedPrimitive.
    bool CountCheck();
    // A call in parentheses of a primitive that takes any number of inputs.
    bool VariadicCall() const;
};

// Frame helpers.
inline TOpFrame& TopFrame() { return Frame(OpStack); }

inline bool TEvaluator::VariadicCall() const
{
    const TOpFrame& top = Frame(OpStack);
    return top.SavedClass == ClassVariadic || top.SavedClass == ClassVariadicComparing;
}

inline bool TEvaluator::CountCheck()
{
    const unsigned count = TopFrame().Taken + TopFrame().Pending;
    if (count < TopFrame().Wanted) {
        FailPrimitive(TooFewInputs);
        return false;
    }
    if (count > TopFrame().Wanted) {
        FailPrimitive(TooManyInputs);
        return false;
    }
    return true;
}
inline bool WantsInputs(TValue frame) { return frame != Nil && Frame(frame).MaxInputs != 0; }

inline bool TEvaluator::AddPending(TValue frame)
{
    TOpFrame& f = Frame(frame);
    if (f.Taken + f.Pending >= 255) {
        SetError(TooManyInputs, Nil);
        return false;
    }
    ++f.Pending;
    return true;
}
bool IsBodyFrameCode(uint16_t code);
// The name word of a symbol item, the item itself otherwise; EmptyList for nil.
TValue ItemName(TValue item);
// The frame of the nearest procedure frame from the top down to the bottom frame, or nil.
TValue NearestProcedureFrame();
// Leaves a tell level and erases the templates of a RunFrame.
inline void LeaveTellLevelOf(TValue frame)
{
    if (Frame(frame).Code == TellFrame && TellLevelHooks.LeaveTellLevel)
        TellLevelHooks.LeaveTellLevel();
}
void EraseRunFrameTemplates(TValue frame);
inline void EraseFrameTemplates(TValue frame)
{
    if (Frame(frame).Code == RunFrame && Frame(frame).Counter != 0)
        EraseRunFrameTemplates(frame);
}

}  // namespace kestrando

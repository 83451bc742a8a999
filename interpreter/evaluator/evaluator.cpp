/*
 * Runs instruction lines as a table-driven parser that executes while it reads, using a frame
 * stack and a value stack. Run fetches a token, Decide looks up the top frame's state against the
 * token's class, and Shift pushes or closes a frame while Reduce carries out the one on top.
 * Results stay on the value stack and are counted as Pending in the frame below; CloseInputs turns
 * them into Taken. Procedures and lists run without C++ recursion: a body frame saves the reading
 * position and EndBody restores it. OpStack, ValueStack and ErrorCode are shared with nested
 * evaluations, so Evaluate swaps the stacks in and out, and a step sets ErrorCode before it
 * returns ErrorPath.
 */
#include "interpreter/evaluator/evaluator.h"

#include <chrono>

#include "interpreter/base/error_codes.h"
#include "interpreter/base/error_state.h"
#include "interpreter/base/fatal_errors.h"
#include "interpreter/errors/error_context.h"
#include "interpreter/evaluator/evaluator_machine.h"
#include "interpreter/heap/catch_frame.h"
#include "interpreter/heap/region_summaries.h"
#include "interpreter/heap/roots.h"
#include "interpreter/heap/stack_marks.h"
#include "interpreter/host/console_service.h"
#include "interpreter/host/evaluator_hooks.h"
#include "interpreter/reader/token_classes.h"
#include "interpreter/values/list_building.h"
#include "interpreter/values/value_predicates.h"
#include "interpreter/values/words.h"
#include "interpreter/vocabulary/action_tables.h"
#include "interpreter/vocabulary/primitive_codes.h"
#include "interpreter/vocabulary/primitive_names.h"
#include "interpreter/vocabulary/primitive_table.h"
#include "interpreter/workspace/workspace.h"

namespace kestrando {

uint16_t PrimitivesFirstDepth = 0;

namespace {

constexpr uint16_t EvaluatorStateError = 25;

constexpr auto PumpInterval = std::chrono::milliseconds(15);

// Chooses the codes that go to ReduceControl, which decides the next step itself, over those that
// go to Dispatch, which passes on one result.
bool IsControlCode(uint16_t code)
{
    return (code >= 255 && code <= 273) || (code >= 298 && code <= 301) || (code >= 309 && code <= 312) ||
           code == CodeOf(TPrimitiveCode::DotPrimitives) || code == CodeOf(TPrimitiveCode::Let) ||
           code == CodeOf(TPrimitiveCode::Ask) || code == CodeOf(TPrimitiveCode::Each);
}

// The symbol of an input name of a definition, cached in its cell.
TValue InputNameSymbol(TValue cell)
{
    TValue name = Cell(cell).First;
    if (TagOf(name) == TTag::Symbol)
        return name;
    // Keeps the cell reachable while the word and symbol are made, as it is written to afterwards.
    LocalRoot held(cell);
    if (TagOf(name) == TTag::PrefixedWord && FirstChar(name) == ':')
        name = WordButFirst(name);
    const TValue symbol = InternSymbolOfWord(name);
    // Later calls of the procedure find the symbol here and return at the first test; :x has
    // become the symbol x.
    Cell(held).First = symbol;
    return symbol;
}

}  // namespace

bool EvaluatorPumpPoint()
{
    // The clock is read at every 64th point only: a point costs far less than a microsecond.
    constexpr unsigned ClockEvery = 64;
    static unsigned points = 0;
    // Points that skip the clock still report a pending error, so callers can rely on the result
    // every time.
    if (++points % ClockEvery != 0)
        return ErrorCode != 0;
    static auto lastPump = std::chrono::steady_clock::time_point{};
    const auto now = std::chrono::steady_clock::now();
    if (now - lastPump >= PumpInterval) {
        lastPump = now;
        ConsoleKeyPressed();
    }
    return ErrorCode != 0;
}

// Depends on the numeric order of the frame codes. BottomFrame is ruled out by name so that loops
// popping body frames stop at it.
bool IsBodyFrameCode(uint16_t code) { return code >= LoopFrame && code <= WaitFrame && code != BottomFrame; }

TValue ItemName(TValue item)
{
    if (item == Nil)
        return EmptyList;
    if (TagOf(item) == TTag::Symbol)
        return Symbol(item).Name;
    return item;
}

TValue NearestProcedureFrame()
{
    for (TValue frame = OpStack; frame != Nil; frame = Frame(frame).Next) {
        const uint16_t code = Frame(frame).Code;
        if (code == ProcedureFrame)
            return frame;
        // Procedures below the bottom frame belong to the evaluation around this one and don't
        // count as running here.
        if (code == BottomFrame)
            return Nil;
    }
    return Nil;
}

TStep TEvaluator::Fail(uint16_t code, TValue datum)
{
    SetError(code, datum);
    return TStep::ErrorPath;
}

// PrimitiveCode must already be set for the current call, as Dispatch does before its count check.
TStep TEvaluator::FailPrimitive(uint16_t code, TValue datum)
{
    FailedPrimitive = PrimitiveCode;
    return Fail(code, datum);
}

bool TEvaluator::CloseInputs(TValue frame)
{
    TOpFrame& f = Frame(frame);
    // The sum fits in a byte because AddPending refuses to go past 255.
    f.Taken = static_cast<uint8_t>(f.Taken + f.Pending);
    f.Pending = 0;
    // A prefix call with all its inputs becomes complete, which changes the table row Decide uses:
    // with MaxInputs 2, Taken 1 and Pending 1 it is complete at Taken 2.
    if (f.Taken == f.MaxInputs && (f.State == ClassPrefix || f.State == ClassPrefixComparing)) {
        f.State = ClassComplete;
        return true;
    }
    if (f.Taken <= f.MaxInputs)
        return true;
    if (f.State == ClassVariadic || f.State == ClassVariadicComparing) {
        SetError(TooManyInputs, Nil);
        return false;
    }
    const unsigned count = f.Taken;
    f.Taken = 0;
    ErrorCode = ValueNotUsed;
    // Removes all the frame's values; the last one popped, which is the first one given, stays as
    // the datum.
    for (unsigned n = 0; n < count; ++n)
        ErrorDatum = PopValue();
    return false;
}

// A value or none given back to the new top frame, then the current token again.
TStep TEvaluator::PassResult(TValue result, TValue item)
{
    if (result != Nil) {
        PushValue(result);
        if (!AddPending(OpStack))
            return TStep::ErrorPath;
        // Fetch closed the inputs of a frame that has since been popped. The same token must now
        // close those of the new top frame, or the value just added would still be Pending when
        // Decide looks again.
        if (Class == ClassEndOfInputs && !CloseInputs(OpStack))
            return TStep::ErrorPath;
    } else if (WantsInputs(OpStack)) {
        DidNotOutput(item);
        return TStep::ErrorPath;
    }
    return TStep::Reexamine;
}

void TEvaluator::Run(TStep step)
{
    for (;;) {
        switch (step) {
        case TStep::Fetch:
            ReadingItem = true;
            if (!NextInstructionItem()) {
                step = TStep::ErrorPath;
                break;
            }
            ReadingItem = false;
            PreviousItem = Item;
            // A literal never reaches the action table: it goes straight to the value stack and is
            // counted for the top frame.
            if (Code == LiteralCode) {
                PushValue(Item);
                step = AddPending(OpStack) ? TStep::Fetch : TStep::ErrorPath;
                break;
            }
            if (Code == EndOfInputsCode && !CloseInputs(OpStack)) {
                step = TStep::ErrorPath;
                break;
            }
            step = Decide();
            break;
        case TStep::Reexamine:
            step = Decide();
            break;
        case TStep::ErrorPath:
            step = ErrorPath();
            break;
        case TStep::Exit:
            return;
        }
    }
}

TStep TEvaluator::Decide()
{
    const TOpFrame& top = TopFrame();
    // The masks keep both indexes within 0 to 15. A result that is neither shift nor reduce is
    // itself the index of the error to report.
    const uint8_t action = FrameActionTable[top.State & 15][Class & 15];
    if (action == FrameShift)
        return Shift();
    if (action == FrameReduce)
        return Reduce();
    return Fail(FrameActionErrors[action], ItemName(PreviousItem));
}

TStep TEvaluator::Shift()
{
    switch (Class) {
    case ClassEndOfInputs:
        return TStep::Fetch;
    case ClassCloseParen: {
        if (TopFrame().Code != OpenParenCode)
            return Fail(CloseWithoutOpen);
        // The values between the parentheses: none passes nothing on, one is credited to the frame
        // below, and more than one is an error.
        const unsigned count = TopFrame().Taken + TopFrame().Pending;
        PopFrame();
        if (count > 1)
            return Fail(ValueNotUsed, PopValue());
        if (count == 1 && !AddPending(OpStack))
            return TStep::ErrorPath;
        return TStep::Fetch;
    }
    case ClassPrefix:
    case ClassPrefixComparing:
    case ClassComplete:
    case ClassSign: {
        const bool variadic = Item != Nil && TagOf(Item) == TTag::Symbol && (Symbol(Item).Flags & SymbolVariableInputs);
        // Only a call directly after an open parenthesis gets the variadic state; elsewhere the
        // same symbol keeps the class it was read with.
        if (variadic && TopFrame().Code == OpenParenCode) {
            Class = Class == ClassPrefixComparing ? ClassVariadicComparing : ClassVariadic;
            PrevClass = Class;
        }
        PushFrame(Code, Class, Inputs, 0, Item);
        TopFrame().SavedClass = variadic ? ClassVariadic : ClassPrefix;
        return TStep::Fetch;
    }
    case ClassBody:
        PushFrame(LineFrame, ClassBody, 0, 0, PreviousItem);
        return TStep::Fetch;
    case ClassOpenParen: {
        const TValue below = OpStack;
        const uint8_t wanted = WantsInputs(below) ? 1 : 0;
        const uint16_t belowCode = Frame(below).Code;
        TValue item = Nil;
        // The parenthesis borrows the item of the call it is an input of, so an error inside can
        // name that call. In a body frame Item is the saved reading position, not a name.
        if (!IsBodyFrameCode(belowCode) && belowCode != LineFrame && belowCode != BottomFrame)
            item = Frame(below).Item;
        PushFrame(OpenParenCode, ClassOpenParen, wanted, 0, item);
        return TStep::Fetch;
    }
    case ClassComparison:
    case ClassAdditive:
    case ClassMultiplicative: {
        // The left operand was already counted for the frame below, so the count moves to the
        // operator while the value stays where it is. For 2 + 3 the frame below goes from Pending
        // 1 to 0 and the operator starts with one input.
        const bool missing = TopFrame().Pending == 0;
        if (!missing)
            --TopFrame().Pending;
        PushFrame(Code, Class, Inputs, 1, Item);
        // Raised after the push, so that ErrorPath finds the operator's frame on top and names it.
        if (missing)
            return Fail(TooFewInputs);
        return TStep::Fetch;
    }
    default:
        InternalError(EvaluatorStateError);
    }
}

TStep TEvaluator::Reduce()
{
    const uint16_t code = TopFrame().Code;
    switch (code) {
    case ProcedureCallCode:
        return CallProcedure();
    case BottomFrame:
        if (TopFrame().Pending != 0)
            return Fail(ValueNotUsed, PeekValue(0));
        Mode = 7;
        return TStep::Exit;
    case LineFrame:
        // Each finished line is a pump point, so an error that becomes pending in the host ends
        // the run here.
        if (EvaluatorPumpPoint())
            return TStep::ErrorPath;
        if (TopFrame().Pending != 0)
            return Fail(ValueNotUsed, PeekValue(0));
        PreviousItem = TopFrame().SavedItem;
        PopFrame();
        return TStep::Fetch;
    case ProcedureFrame:
    case ListFrame:
    case CatchBodyFrame:
        return EndBody();
    case RunFrame:
        return ReduceRunFrame();
    case LoopFrame:
        return ReduceLoop();
    case TellFrame:
        return ReduceTell();
    case WaitFrame:
        return ReduceWait();
    case CodeOf(TPrimitiveCode::Edit):
    case CodeOf(TPrimitiveCode::Debug):
        if (ItemEditorHooks.NoItemEditorOpen)
            return ReduceEditor(code);
        return Dispatch();
    default:
        if (IsControlCode(code))
            return ReduceControl(code);
        return Dispatch();
    }
}

TStep TEvaluator::Dispatch()
{
    const uint16_t code = TopFrame().Code;
    // Set before the count check, whose FailPrimitive copies it to FailedPrimitive.
    PrimitiveCode = code;
    if (!VariadicCall() && !CountCheck())
        return TStep::ErrorPath;
    const unsigned count = TopFrame().Taken + TopFrame().Pending;
    const TValue result = DispatchPrimitive(code, static_cast<uint8_t>(count));
    // Nothing allocates before PassResult's push, which protects the result itself.
    CheckProtectRoom(1);
    // The call frame is still on the stack, which lets ErrorPath take the primitive's name from
    // it.
    if (ErrorCode != 0)
        return TStep::ErrorPath;
    const TValue item = TopFrame().Item;
    PopFrame();
    return PassResult(result, item);
}

TStep TEvaluator::CallProcedure()
{
    if (EvaluatorPumpPoint())
        return TStep::ErrorPath;
    const TValue symbol = TopFrame().Item;
    LocalRoot definition = Symbol(symbol).Procedure;
    if (definition == Nil)
        return Fail(NotAProcedure, Symbol(symbol).Name);
    const bool gathering = Symbol(symbol).Flags & SymbolVariableInputs;
    {
        TOpFrame& top = TopFrame();
        const unsigned count = top.Taken + top.Pending;
        // Popping gives the last input first and each is put at the front, so inputs 1 2 3 become
        // the list [1 2 3]; no inputs give the empty list. The list then counts as the single
        // input.
        if (gathering) {
            LocalRoot gathered;
            for (unsigned n = 0; n < count; ++n)
                gathered = Cons(0, PopValue(), gathered);
            PushValue(NilToEmptyList(gathered));
            TopFrame().Taken = 1;
            TopFrame().Pending = 0;
        } else if (count < top.Wanted) {
            return Fail(TooFewInputs);
        } else if (count > top.Wanted) {
            return Fail(TooManyInputs);
        }
    }

    // A call in tail position: the line is used up, and below the call frame
    // (past ListFrames at the end of their lines) lies the procedure's LineFrame.
    bool tail = false;
    if (TailCalls && Code == EndOfLineCode && Lines == Nil && CallDepth > 0) {
        TValue below = TopFrame().Next;
        // Each ListFrame passed takes its call frame with it. One that awaits a value or has items
        // left would still have work after the call, so its frames can't be dropped.
        while (Frame(below).Code == ListFrame && Frame(below).MaxInputs == 0 && Frame(below).Lines == Nil &&
               (Frame(below).Item == Nil || Cell(Frame(below).Item).First == Nil))
            below = Frame(Frame(below).Next).Next;
        tail = Frame(below).Code == LineFrame;
    }

    LocalRoot chain;
    if (tail) {
        const TValue oldSymbol = TopFrame().Item;
        while (TopFrame().Code != ProcedureFrame)
            PopFrame();
        // The running procedure owes its caller a value, which a call made as its last command
        // can't supply, so this fails before the frame is reused.
        if (TopFrame().MaxInputs != 0) {
            DidNotOutput(oldSymbol);
            return TStep::ErrorPath;
        }
        chain = TopFrame().Extra;
    }

    // Bindings of the input names; a tail call takes over the saved values of
    // names the running procedure already binds.
    {
        LocalRoot names = Cell(definition).First;
        for (LocalRoot cell(names); cell != Nil && Cell(cell).First != Nil; cell = Cell(cell).Rest) {
            const TValue name = InputNameSymbol(cell);
            TValue savedValue = Symbol(name).Value;
            uint8_t savedBits = static_cast<uint8_t>(Symbol(name).ChangeBits);
            // The old binding is unlinked and its saved value carried over, so repeated tail calls
            // don't lengthen the chain. If x was 1 outside, p binds it to 2 and tail-calls itself
            // with 3, the saved value is still 1.
            if (tail) {
                TValue previous = Nil;
                for (TValue b = chain; b != Nil; previous = b, b = SavedBinding(b).Next) {
                    if (SavedBinding(b).Symbol != name)
                        continue;
                    savedValue = SavedBinding(b).SavedValue;
                    savedBits = SavedBinding(b).SavedBits;
                    if (previous == Nil)
                        chain = SavedBinding(b).Next;
                    else {
                        SavedBinding(previous).Next = SavedBinding(b).Next;
                        InvalidateRegionSummary(previous);
                    }
                    break;
                }
            }
            chain = MakeSavedBinding(savedBits, name, savedValue, chain);
            // Marks a binding that awaits its value. Bindings kept from the running procedure for
            // other names have no mark and take nothing from the value stack.
            SavedBinding(chain).State = 1;
            // The gathered list is the only value, so just the first name is bound.
            if (gathering)
                break;
        }
    }

    // The values, newest binding first: the last input goes to the last name.
    for (TValue b = chain; b != Nil; b = SavedBinding(b).Next) {
        if (SavedBinding(b).State != 1)
            continue;
        const TValue name = SavedBinding(b).Symbol;
        TSymbol& s = Symbol(name);
        uint16_t bits = s.ChangeBits | VariableBound | ValueChanged;
        if (s.Value == Nil && !(s.ChangeBits & VariableBound))
            bits |= ValueNew;
        s.ChangeBits = bits;
        s.Value = PopValue();
        if (UpdateVariableBox && (s.Flags & SymbolInBox))
            UpdateVariableBox(name);
        SavedBinding(b).State = 0;
    }
    WorkspaceChanged = 1;

    // The frame keeps the first caller's saved position, so the end of the last procedure in a row
    // of tail calls returns there. The call frame below gets the new symbol, from which ErrorPath
    // reads the procedure's name.
    if (tail) {
        TopFrame().Extra = chain;
        Frame(TopFrame().Next).Item = symbol;
    } else {
        // The top frame is the call itself; whether a value is awaited is up to the frame beneath
        // it.
        const bool wantsOutput = WantsInputs(TopFrame().Next);
        PushFullFrame(ProcedureFrame, ClassBody, wantsOutput ? 1 : 0, 0, CurrentCell, Lines, chain, ValueStack,
                      TestFlag, 0, PrevClass, Code, Class, Inputs, PreviousItem);
    }
    Lines = Cell(definition).Rest;
    CurrentCell = Nil;
    PrevClass = ClassEndOfLine;
    TestFlag = 2;
    return TStep::Fetch;
}

// Puts back the reading position saved in the frame, and for a procedure also the test flag and
// the bindings. It doesn't pop the frame, so callers must do that afterwards; the result is the
// number of values the body gave.
uint8_t TEvaluator::RestoreFrame(TValue frame)
{
    TOpFrame& f = Frame(frame);
    CurrentCell = f.Item;
    Lines = f.Lines;
    PrevClass = f.SavedPrevClass;
    Class = f.SavedClass;
    Code = f.SavedCode;
    Inputs = f.SavedInputs;
    Item = f.SavedItem;
    if (f.Code != ProcedureFrame)
        return f.Taken;
    TestFlag = static_cast<uint8_t>(f.Counter);
    for (TValue b = f.Extra; b != Nil; b = SavedBinding(b).Next) {
        const TSavedBinding& binding = SavedBinding(b);
        TSymbol& s = Symbol(binding.Symbol);
        s.Value = binding.SavedValue;
        const uint16_t saved = binding.SavedBits;
        // The 0x19 bits come from the saved state and the rest stay as they are now. If both 0x11
        // bits were saved but the symbol has lost either since, both are dropped: saved 0x11 and
        // present 0x10 leave neither.
        uint16_t bits = (s.ChangeBits & ~0x19) | (saved & 0x19);
        if ((saved & 0x11) == 0x11 && (s.ChangeBits & 0x11) != 0x11)
            bits &= ~0x11;
        s.ChangeBits = bits | ValueChanged;
        if (UpdateVariableBox && (s.Flags & SymbolInBox))
            UpdateVariableBox(binding.Symbol);
    }
    WorkspaceChanged = 1;
    return Frame(frame).Taken;
}

// Takes off a finished body and its call frame, then credits the body's value to the frame below.
// UnwindToCatch zeroes the counts first, so a caught error or throw arrives here as a body without
// a value.
TStep TEvaluator::EndBody()
{
    if (!CloseInputs(OpStack)) {
        TopFrame().Pending = 0;
        TopFrame().Taken = 0;
        return TStep::ErrorPath;
    }
    if (TopFrame().Code == CatchBodyFrame)
        TopFrame().Extra = Nil;
    // Must precede the pops, because the saved position and bindings are reached through the
    // frame.
    const uint8_t values = RestoreFrame(OpStack);
    PreviousItem = TopFrame().SavedItem;
    PopFrame();
    const TValue item = TopFrame().Item;
    PopFrame();
    if (values == 1) {
        if (!AddPending(OpStack))
            return TStep::ErrorPath;
        // Class is again the token that was current at the call, and it may have to close the
        // inputs of the new top frame as well.
        if (Class == ClassEndOfInputs && !CloseInputs(OpStack))
            return TStep::ErrorPath;
        return TStep::Reexamine;
    }
    if (WantsInputs(OpStack)) {
        DidNotOutput(item);
        return TStep::ErrorPath;
    }
    return TStep::Reexamine;
}

// Saves the position in Item and Lines, where RestoreFrame and ErrorLineNumber look for it, then
// reads from the list. With Lines set to Nil the body ends when the list does.
TStep TEvaluator::RunBody(uint16_t kind, TValue list, bool wantsOutput, int32_t counter, int32_t index, TValue extra,
                          TValue savedStack)
{
    LocalRoot body(list);
    PushFullFrame(kind, ClassBody, wantsOutput ? 1 : 0, 0, CurrentCell, Lines, extra, savedStack, counter, index,
                  PrevClass, Code, Class, Inputs, PreviousItem);
    CurrentCell = body;
    Lines = Nil;
    PrevClass = ClassBody;
    return TStep::Fetch;
}

void Evaluate(TRunRequest& request)
{
    if (request.Lines == Nil || IsEmptyList(request.Lines))
        return;
    if (request.Mode != NewEvaluation)
        InternalError(EvaluatorStateError);

    // Rooted copies of the caller's stacks, since the globals are replaced for the length of this
    // evaluation.
    TValue callerValueStack = ValueStack;
    TValue callerOpStack = OpStack;
    const int32_t callerCallDepth = CallDepth;
    const uint32_t callerOpStackHeight = OpStackHeight;
    ValueStackRootGuard valueStackRoot(callerValueStack);
    FrameStackRootGuard opStackRoot(callerOpStack);

    TEvaluator machine;
    machine.CurrentCell = request.Position;
    machine.Lines = request.Lines;
    machine.TestFlag = request.TestFlag;
    machine.TailCalls = request.TailCalls != 0;
    ProtectGuard roots(machine.Lines, machine.CurrentCell, machine.Item, machine.LastCell, machine.PreviousItem);
    ValueStack = request.Stack;
    OpStack = request.Frames;
    // The height belongs to one particular chain of frames, so it is counted again only when the
    // request brings another chain.
    if (OpStack != callerOpStack)
        OpStackHeight = FrameChainHeight(OpStack);
    DropFrameStackMarks();
    CallDepth = request.CallDepth;
    machine.PrevClass = ClassEndOfLine;

    // The bottom frames come before the recovery point, so that the error path
    // always finds them.
    PushFrame(BottomFrame, ClassBody, 0, 0, Nil);
    // The outermost catch, tagged with ToplevelWord: a throw to that tag ends the evaluation by
    // way of EndBody, without an error. The saved end-of-line token is then what Decide sees
    // against the bottom frame.
    PushFrame(CodeOf(TPrimitiveCode::Catch), ClassPrefix, 0, 0, Nil);
    PushFullFrame(CatchBodyFrame, ClassBody, 0, 0, Nil, Nil, ToplevelWord, ValueStack, 0, 0, ClassBody, EndOfLineCode,
                  ClassEndOfLine, 0, Nil);

    CatchFrameArming arming;
    machine.NotedProtectCount = ProtectCount;
    TStep step = TStep::Fetch;
    for (;;) {
        try {
            machine.Run(step);
            break;
        } catch (const CatchFrame&) {
            arming.Recover();
            // The machine and its frames are as the interrupted step left them, so the error path
            // can read the position and unwind. An error caught there carries on within Run.
            step = TStep::ErrorPath;
        }
    }
    request.Mode = machine.Mode;

    // Done after success and failure alike; ErrorCode is left alone for the caller to read.
    ValueStack = callerValueStack;
    OpStack = callerOpStack;
    OpStackHeight = callerOpStackHeight;
    DropFrameStackMarks();
    CallDepth = callerCallDepth;
}

void RunList(TValue list, uint8_t mode)
{
    if (IsEmptyList(list))
        return;
    if (!IsList(list)) {
        SetError(NotAList, list);
        SetErrorMessage(PrimitiveNameOfCode(CodeOf(TPrimitiveCode::Run), SelectSecondLanguage));
        return;
    }
    LocalRoot held(list);
    // Evaluate takes a list of lines, so the list becomes the only line: [print 1] is passed as
    // [[print 1]].
    LocalRoot lines = Cons(0, held, Nil);
    TRunRequest request;
    request.Mode = mode;
    request.Lines = lines;
    request.Stack = ValueStack;
    request.Frames = OpStack;
    Evaluate(request);
}

}  // namespace kestrando

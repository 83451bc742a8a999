// The control primitives the evaluator runs itself: run, repeat, if, catch, output, local, for...
#include <array>
#include <string>
#include <vector>

#include "interpreter/base/error_codes.h"
#include "interpreter/base/error_state.h"
#include "interpreter/errors/error_as_list.h"
#include "interpreter/errors/error_context.h"
#include "interpreter/evaluator/evaluator.h"
#include "interpreter/evaluator/evaluator_machine.h"
#include "interpreter/evaluator/for_ranges.h"
#include "interpreter/heap/roots.h"
#include "interpreter/heap/stack_marks.h"
#include "interpreter/host/console_service.h"
#include "interpreter/host/evaluator_hooks.h"
#include "interpreter/values/list_building.h"
#include "interpreter/values/number_atoms.h"
#include "interpreter/values/typed_inputs.h"
#include "interpreter/values/value_predicates.h"
#include "interpreter/values/word_tree.h"
#include "interpreter/values/words.h"
#include "interpreter/vocabulary/primitive_codes.h"
#include "interpreter/vocabulary/primitive_names.h"
#include "interpreter/vocabulary/primitive_table.h"
#include "interpreter/vocabulary/truth_words.h"
#include "interpreter/workspace/workspace.h"

namespace kestrando {

namespace {

// Counter values that mark loops other than repeat, whose Counter is the positive number of passes
// left. ReduceLoop switches on them, and a while loop changes between its two as condition and
// body take turns.
constexpr int32_t WhileCondition = -1;
constexpr int32_t WhileBody = -2;
constexpr int32_t ForBody = -3;
constexpr int32_t ForeachBody = -4;

// CloseInputs moves inputs from Pending to Taken, so the number given is the sum of both.
unsigned InputCount() { return TopFrame().Taken + TopFrame().Pending; }

// Binds a name as a local of the procedure frame: its value and bits are saved
// once; the variable then has no value.
void MakeLocal(TValue procedureFrame, TValue name)
{
    LocalRoot frame(procedureFrame);
    const TValue symbol = InternSymbolOfWord(name);
    bool bound = false;
    // A name made local twice in one procedure finds its binding here and saves nothing, because
    // the symbol by then holds the local's own value and no longer the outer one.
    for (TValue b = Frame(frame).Extra; b != Nil; b = SavedBinding(b).Next)
        if (SavedBinding(b).Symbol == symbol)
            bound = true;
    if (!bound) {
        // The outer value and bits are read here, before the lines below overwrite them in the
        // symbol.
        const TValue binding = MakeSavedBinding(static_cast<uint8_t>(Symbol(symbol).ChangeBits), symbol,
                                                Symbol(symbol).Value, Frame(frame).Extra);
        Frame(frame).Extra = binding;
        NoteChangedFrame(frame);
    }
    TSymbol& s = Symbol(symbol);
    uint16_t bits = s.ChangeBits | VariableBound | ValueChanged;
    if (s.Value == Nil && !(s.ChangeBits & VariableBound))
        bits |= ValueNew;
    s.ChangeBits = bits;
    s.Value = Nil;
    if (UpdateVariableBox && (s.Flags & SymbolInBox))
        UpdateVariableBox(symbol);
}

// The first and the rest of a list or a word, for foreach.
TValue FirstOf(TValue values)
{
    // Both callers rule out an empty list or word before they ask for its first element.
    if (IsList(values))
        return Cell(values).First;
    return SubWord(values, 0, 1, false);
}

TValue ButFirstOf(TValue values)
{
    // The end of a list becomes the empty list, so that the foreach loop finds an ordinary empty
    // value when the elements run out.
    if (IsList(values))
        return NilToEmptyList(Cell(values).Rest);
    return SubWord(values, 1, WordLength(values), false);
}

// The clause chosen by case: the first list after an element equal to the key;
// without one, a last list that stands alone as the default.
TValue ItemAfterKey(TValue key, TValue clauses)
{
    LocalRoot heldKey(key);
    unsigned keys = 0;
    for (LocalRoot cell(clauses); cell != Nil && Cell(cell).First != Nil; cell = Cell(cell).Rest) {
        // For [a b [x] c [y] [z]] the key b skips to [x]. A key without a list after it chooses
        // nothing, even if a default exists.
        if (EqualValues(Cell(cell).First, heldKey)) {
            for (TValue next = Cell(cell).Rest; next != Nil && Cell(next).First != Nil; next = Cell(next).Rest)
                if (IsList(Cell(next).First))
                    return Cell(next).First;
            return Nil;
        }
        const TValue element = Cell(cell).First;
        if (IsList(element)) {
            // In the same clauses an unknown key gets [z], the last list with no key directly
            // before it. In [a [x] c [y]] the list [y] belongs to c, so there is no default and
            // the result is nil.
            if (Cell(cell).Rest == Nil && keys == 0)
                return element;
            keys = 0;
        } else {
            ++keys;
        }
    }
    return Nil;
}

}  // namespace

// Ends a primitive that gives no value. If the frame below still waits for an input, as print does
// in print repeat 2 [fd 1], that is an error, and the item is read before PopFrame because the
// error names it.
TStep TEvaluator::EndWithoutOutput()
{
    const TValue item = TopFrame().Item;
    PopFrame();
    if (WantsInputs(OpStack)) {
        DidNotOutput(item);
        return TStep::ErrorPath;
    }
    return TStep::Reexamine;
}

// Ends a primitive with a value. The value is pushed first; once the primitive's frame is gone,
// AddPending counts it as an input of the frame now on top. At the end of the inputs, that frame's
// pending inputs are closed at once.
TStep TEvaluator::Output(TValue value)
{
    PushValue(value);
    PopFrame();
    if (!AddPending(OpStack))
        return TStep::ErrorPath;
    if (Class == ClassEndOfInputs && !CloseInputs(OpStack))
        return TStep::ErrorPath;
    return TStep::Reexamine;
}

// A loop takes two frames: the body frame made by RunBody, popped here after its saved state is
// put back, and the primitive's own frame below it, which EndWithoutOutput pops.
TStep TEvaluator::EndLoop()
{
    RestoreFrame(OpStack);
    PreviousItem = TopFrame().SavedItem;
    PopFrame();
    return EndWithoutOutput();
}

TStep TEvaluator::StopOrOutput(uint16_t code)
{
    const bool output = code == CodeOf(TPrimitiveCode::Output);
    // output must have its input and stop must have none, so each gets its own count check and its
    // own failure.
    if (output ? !CountCheck() : InputCount() != 0)
        return output ? TStep::ErrorPath : FailPrimitive(TooManyInputs);
    const TValue below = TopFrame().Next;
    // In print output 3 the frame below waits for a value that output would never give it, which
    // is an error. A run body may wait for a value without harm, so it is let through.
    if (WantsInputs(below) && Frame(below).Code != RunFrame) {
        PopFrame();
        DidNotOutput(Nil);
        SetErrorMessage(PrimitiveNameOfCode(code, SelectSecondLanguage));
        FailedPrimitive = code;
        return TStep::ErrorPath;
    }
    LocalRoot procedure(below);
    // Finds the procedure to leave. Reaching the bottom frame first means that stop or output was
    // used at top level.
    while (Frame(procedure).Code != ProcedureFrame) {
        if (Frame(procedure).Code == BottomFrame)
            return FailPrimitive(NotAllowedHere);
        procedure = Frame(procedure).Next;
    }
    // Taken off before the unwinding, because resetting ValueStack below drops whatever the
    // abandoned frames had left there.
    LocalRoot value = output ? PopValue() : Nil;
    while (OpStack != procedure) {
        // Leaving from inside ask, each or map must also undo the tell level and the templates of
        // each frame passed on the way down.
        LeaveTellLevelOf(OpStack);
        EraseFrameTemplates(OpStack);
        PopFrame();
    }
    ValueStack = TopFrame().SavedStack;
    // The counts must match the reset stack: zero for stop, and one pending input for output once
    // its value is pushed back.
    TopFrame().Taken = 0;
    TopFrame().Pending = 0;
    if (output) {
        PushValue(value);
        TopFrame().Pending = 1;
        TopFrame().MaxInputs = 1;
    }
    return EndBody();
}

TStep TEvaluator::Throw()
{
    if (!CountCheck())
        return TStep::ErrorPath;
    LocalRoot tag = PopValue();
    if (CheckNonEmptyWord(tag))
        return FailPrimitive(ErrorCode, ErrorDatum);
    // On success the matching catch has been unwound to, and EndBody finishes it as if its list
    // had run to the end.
    if (!UnwindToCatch(tag))
        return FailPrimitive(NoCatchForTag, tag);
    return EndBody();
}

TStep TEvaluator::RunPrimitive(uint16_t, bool callerWants)
{
    if (!CountCheck())
        return TStep::ErrorPath;
    LocalRoot list = PopValue();
    // An empty list needs no frame, but print run [] still fails, since EndWithoutOutput checks
    // whether a value was expected.
    if (IsEmptyList(list))
        return EndWithoutOutput();
    if (!IsList(list))
        return FailPrimitive(NotAList, list);
    return RunBody(RunFrame, list, callerWants);
}

TStep TEvaluator::DotPrimitivesPrimitive(uint16_t, bool callerWants)
{
    if (!CountCheck())
        return TStep::ErrorPath;
    LocalRoot value = PopValue();
    if (IsList(value)) {
        if (IsEmptyList(value))
            return EndWithoutOutput();
        // Raised before the body starts, so the list runs with the changed depth from its first
        // token.
        ++PrimitivesFirstDepth;
        return RunBody(RunFrame, value, callerWants, -1);
    }
    const int32_t selector = ValueToIntegerInRange(value, 0, 3);
    if (ErrorCode != 0)
        return FailPrimitive(ErrorCode, ErrorDatum);
    // The symbols are gathered first and the list is built after the walk, so no cells are made
    // while the tree is being walked. Cons adds at the front, so the names come out in reverse
    // walking order.
    std::vector<TValue> symbols;
    WordTreeWalk(WordTreeRoot, [&](TValue symbol) {
        const TSymbol& s = Symbol(symbol);
        // Leaves out the evaluator's own codes: calls and literals below 3, and operators,
        // parentheses and frames from 274 to 296.
        if (s.Code < 3 || (s.Code >= 274 && s.Code <= 296))
            return;
        // The selector is two bits: 0 gives all names, 1 those of the second language, 2 the
        // synonyms, and 3 the names that are both.
        if ((selector & 1) && !(s.Flags & SymbolSecondLanguage))
            return;
        if ((selector & 2) && !(s.Flags & SymbolSynonym))
            return;
        symbols.push_back(symbol);
    });
    LocalRoot names;
    for (const TValue symbol : symbols)
        names = Cons(0, Symbol(symbol).Name, names);
    return Output(NilToEmptyList(names));
}

TStep TEvaluator::RepeatPrimitive(uint16_t, bool)
{
    if (!CountCheck())
        return TStep::ErrorPath;
    LocalRoot list = PopValue();
    if (CheckList(list)) {
        // The count is still on the value stack and has to go before the failure is reported.
        PopValue();
        return FailPrimitive(ErrorCode, ErrorDatum);
    }
    const int32_t count = PopIntegerInRange(0, 0);
    if (ErrorCode != 0)
        return FailPrimitive(ErrorCode, ErrorDatum);
    if (count <= 0 || IsEmptyList(list))
        return EndWithoutOutput();
    // Counter holds the passes left, Index the repcount from 1, and Extra the list that ReduceLoop
    // starts again.
    return RunBody(LoopFrame, list, false, count, 1, list);
}

TStep TEvaluator::RepCountPrimitive(uint16_t, bool)
{
    if (InputCount() != 0)
        return FailPrimitive(TooManyInputs);
    // The search starts below repcount's own frame and stops at the innermost loop. Loops made by
    // while, for and foreach use the same frame code and count from 1 too, so repcount works
    // inside them.
    for (TValue frame = TopFrame().Next; frame != Nil; frame = Frame(frame).Next) {
        if (Frame(frame).Code == BottomFrame)
            break;
        if (Frame(frame).Code == LoopFrame)
            return Output(LongintToAtom(Frame(frame).Index));
    }
    return FailPrimitive(RepcountOutsideLoop);
}

TStep TEvaluator::StopOrOutputPrimitive(uint16_t code, bool) { return StopOrOutput(code); }

TStep TEvaluator::LocalPrimitive(uint16_t, bool)
{
    const unsigned count = InputCount();
    if (count < TopFrame().Wanted)
        return FailPrimitive(TooFewInputs);
    const TValue procedure = NearestProcedureFrame();
    if (procedure == Nil)
        return FailPrimitive(NotAllowedHere);
    LocalRoot frame(procedure);
    for (unsigned n = 0; n < count; ++n) {
        LocalRoot input = PopValue();
        // An empty list names nothing and is passed over.
        if (IsEmptyList(input))
            continue;
        if (IsList(input)) {
            for (LocalRoot cell(input); cell != Nil && Cell(cell).First != Nil; cell = Cell(cell).Rest) {
                if (CheckNonEmptyWord(Cell(cell).First)) {
                    // n already counts the input just popped, so with three inputs and a bad last
                    // one, two more are popped here. Names bound before the error stay local.
                    for (++n; n < count; ++n)
                        PopValue();
                    return FailPrimitive(ErrorCode, ErrorDatum);
                }
                MakeLocal(frame, Cell(cell).First);
            }
        } else {
            if (CheckNonEmptyWord(input)) {
                for (++n; n < count; ++n)
                    PopValue();
                return FailPrimitive(ErrorCode, ErrorDatum);
            }
            MakeLocal(frame, input);
        }
        WorkspaceChanged = 1;
    }
    return EndWithoutOutput();
}

TStep TEvaluator::IfTrueIfFalsePrimitive(uint16_t code, bool callerWants)
{
    // 2 means that no test has run yet. This is checked before the inputs are counted, so the
    // missing test is what gets reported.
    if (TestFlag == 2)
        return FailPrimitive(NoTestYet, SymbolOfCode(CodeOf(TPrimitiveCode::Test), SelectSynonym));
    if (!CountCheck())
        return TStep::ErrorPath;
    LocalRoot list = PopValue();
    if (CheckList(list))
        return FailPrimitive(ErrorCode, ErrorDatum);
    // The two comparisons agree for iftrue after a true test and for iffalse after a false one;
    // otherwise the list is skipped.
    if ((code == CodeOf(TPrimitiveCode::IfTrue)) == (TestFlag == 1))
        return RunBody(ListFrame, list, callerWants);
    return EndWithoutOutput();
}

TStep TEvaluator::CatchPrimitive(uint16_t, bool callerWants)
{
    if (!CountCheck())
        return TStep::ErrorPath;
    LocalRoot list = PopValue();
    LocalRoot tag = PopValue();
    if (CheckNonEmptyWord(tag) || CheckList(list))
        return FailPrimitive(ErrorCode, ErrorDatum);
    // Unlike run, catch refuses an empty list.
    if (IsEmptyList(list))
        return FailPrimitive(EmptyListGiven, list);
    // ValueStack is passed after both inputs are off, so the frame records the level below them
    // together with the tag.
    return RunBody(CatchBodyFrame, list, callerWants, 0, 0, tag, ValueStack);
}

TStep TEvaluator::ThrowPrimitive(uint16_t, bool) { return Throw(); }

TStep TEvaluator::ErrorPrimitive(uint16_t, bool)
{
    if (InputCount() != 0)
        return FailPrimitive(TooManyInputs);
    if (LastErrorCode == 0)
        return Output(EmptyList);
    // Built from the back, as Cons adds at the front. The finished list is the error group,
    // message, procedure, line, name and datum.
    LocalRoot result = NilToEmptyList(SavedErrorDatum);
    result = Cons(0, result, Nil);
    LocalRoot item = ErrorText.empty() ? EmptyList : MakeWord(ErrorText);
    result = Cons(0, item, result);
    item = LongintToAtom(ErrorLine);
    result = Cons(0, item, result);
    result = Cons(0, NilToEmptyList(ErrorProcedure), result);
    // ErrorAsList reads LastErrorCode and SavedErrorDatum, so both are cleared only further down.
    LocalRoot message = NilToEmptyList(ErrorAsList());
    result = Cons(0, message, result);
    // Only the group is reported: 2818 is 11 * 256 + 2 and gives 2.
    item = LongintToAtom(LastErrorCode & 0xFF);
    result = Cons(0, item, result);
    // An error is reported once; asking again gives the empty list.
    LastErrorCode = 0;
    SavedErrorDatum = EmptyList;
    ErrorProcedure = EmptyList;
    return Output(result);
}

TStep TEvaluator::MakeErrorPrimitive(uint16_t, bool)
{
    if (!CountCheck())
        return TStep::ErrorPath;
    LocalRoot datum = PopValue();
    LocalRoot message = PopValue();
    if (CheckList(message))
        return FailPrimitive(ErrorCode, ErrorDatum);
    // The frame goes before the error is recorded, so the search for the running procedure starts
    // from the frame that contains the call.
    const TValue item = TopFrame().Item;
    PopFrame();
    if (WantsInputs(OpStack)) {
        DidNotOutput(item);
        return TStep::ErrorPath;
    }
    // The error counts as made by the running procedure, at the line of its call here.
    LastErrorCode = UserErrorCode;
    // Kept at 0 while a catch is looked for; the code becomes pending only if none is found.
    ErrorCode = 0;
    UserErrorMessage = message;
    ErrorDatum = datum;
    SavedErrorDatum = NilToEmptyList(datum);
    // These are the values for top level; inside a procedure its name and line replace them.
    ErrorProcedure = EmptyList;
    ErrorMessage.clear();
    ErrorLine = 0;
    const TValue running = NearestProcedureFrame();
    if (running != Nil) {
        // The frame below the procedure frame is the call, and its item carries the procedure's
        // name.
        ErrorProcedure = ItemName(Frame(Frame(running).Next).Item);
        SetErrorMessage(getstring(ErrorProcedure));
        ErrorLine = ErrorLineNumber();
    }
    ErrorText = ErrorMessage;
    if (UnwindToCatch(SymbolOfCode(CodeOf(TPrimitiveCode::Error), SelectSecondLanguage))) {
        ErrorDatum = Nil;
        return EndBody();
    }
    // With no catch for error, the evaluation ends here with the code pending, instead of going
    // through the error path, which would record the error anew.
    UnwindAll();
    ErrorCode = UserErrorCode;
    Mode = EvaluationFailed;
    return TStep::Exit;
}

TStep TEvaluator::WaitUntilPrimitive(uint16_t, bool)
{
    if (!CountCheck())
        return TStep::ErrorPath;
    LocalRoot condition = PopValue();
    if (CheckList(condition))
        return FailPrimitive(ErrorCode, ErrorDatum);
    // The condition is both the body to run and the Extra list, so ReduceWait can run it again.
    // The body is asked for a value, the truth word.
    return RunBody(WaitFrame, condition, true, 0, 0, condition);
}

TStep TEvaluator::IfPrimitive(uint16_t, bool callerWants)
{
    const unsigned count = InputCount();
    if (count > 3)
        return FailPrimitive(TooManyInputs);
    // Two inputs are enough only where no value is expected: in print if :x [1] a false condition
    // would leave print without its input.
    if (count < 2 || (count < 3 && callerWants))
        return FailPrimitive(TooFewInputs);
    // The last input is on top of the stack, so the second list comes off first when there is one.
    LocalRoot otherwise = count == 3 ? PopValue() : Nil;
    LocalRoot then = PopValue();
    LocalRoot condition = PopValue();
    if ((count == 3 && CheckList(otherwise)) || CheckList(then))
        return FailPrimitive(ErrorCode, ErrorDatum);
    bool truth = false;
    if (!ReadTruthWord(condition, truth))
        return FailPrimitive(ErrorCode, ErrorDatum);
    if (!truth && count < 3)
        return EndWithoutOutput();
    return RunBody(ListFrame, truth ? then : otherwise, callerWants);
}

TStep TEvaluator::TestPrimitive(uint16_t, bool)
{
    if (!CountCheck())
        return TStep::ErrorPath;
    bool truth = false;
    if (!ReadTruthWord(PopValue(), truth))
        return FailPrimitive(ErrorCode, ErrorDatum);
    // Kept outside the frame, so iftrue and iffalse can read it after test has ended.
    TestFlag = truth ? 1 : 0;
    return EndWithoutOutput();
}

TStep TEvaluator::WhilePrimitive(uint16_t, bool)
{
    if (!CountCheck())
        return TStep::ErrorPath;
    LocalRoot body = PopValue();
    LocalRoot condition = PopValue();
    if (CheckList(body) || CheckList(condition))
        return FailPrimitive(ErrorCode, ErrorDatum);
    // One cell holds the loop: its First is the condition and its Rest is the body itself, which
    // is where ReduceLoop looks for them.
    LocalRoot extra = Cons(0, condition, body);
    // Without a condition the loop starts in the body and runs until something such as stop or
    // throw leaves it.
    if (IsEmptyList(condition))
        return RunBody(LoopFrame, body, false, WhileBody, 1, extra);
    TStep step = RunBody(LoopFrame, condition, false, WhileCondition, 1, extra);
    // RunBody was told that no value is wanted, but the condition must be able to leave its truth
    // word.
    TopFrame().Wanted = TopFrame().MaxInputs = 1;
    return step;
}

TStep TEvaluator::ForPrimitive(uint16_t, bool)
{
    if (!CountCheck())
        return TStep::ErrorPath;
    LocalRoot body = PopValue();
    if (CheckList(body)) {
        // The range and the name are still on the stack below the body.
        PopValue();
        PopValue();
        return FailPrimitive(ErrorCode, ErrorDatum);
    }
    LocalRoot range = PopValue();
    LocalRoot name = PopValue();
    // Passed by reference: afterwards First is the start value and Rest is what the range checks
    // use.
    if (PrepareForRange(range.ref()))
        return FailPrimitive(ErrorCode, ErrorDatum);
    if (CheckNonEmptyWord(name))
        return FailPrimitive(ErrorCode, ErrorDatum);
    const TValue symbol = InternSymbolOfWord(name);
    // Set before the range is tested, so a for loop that makes no pass still leaves the start
    // value in the variable.
    SetSymbolValue(symbol, Cell(range).First);
    if (IsEmptyList(body) || !ForInRange(symbol, Cell(range).Rest))
        return EndWithoutOutput();
    // Extra becomes the symbol, then the rest of the range, with the body as the tail after these
    // two cells.
    LocalRoot extra = Cons(0, Cell(range).Rest, body);
    extra = Cons(0, symbol, extra);
    return RunBody(LoopFrame, body, false, ForBody, 1, extra);
}

TStep TEvaluator::ForeachPrimitive(uint16_t, bool)
{
    if (!CountCheck())
        return TStep::ErrorPath;
    LocalRoot body = PopValue();
    LocalRoot values = PopValue();
    LocalRoot name = PopValue();
    if (CheckList(body))
        return FailPrimitive(ErrorCode, ErrorDatum);
    // Lists and words can be walked; an array is refused although IsWord may accept it.
    if (!IsList(values) && (!IsWord(values) || IsArray(values)))
        return FailPrimitive(NotAWordOrArray, values);
    if (CheckNonEmptyWord(name))
        return FailPrimitive(ErrorCode, ErrorDatum);
    const TValue symbol = InternSymbolOfWord(name);
    const bool empty = IsEmpty(values);
    // An empty value is assigned as it is, since it has no first element, and the loop then ends
    // without a pass.
    SetSymbolValue(symbol, empty ? values.operator TValue() : FirstOf(values));
    if (empty || IsEmptyList(body))
        return EndWithoutOutput();
    // Extra keeps the symbol, the elements still to come and the body as the tail. The first
    // element is already in the variable, so the rest starts at the second.
    LocalRoot extra = ButFirstOf(values);
    extra = Cons(0, extra, body);
    extra = Cons(0, symbol, extra);
    return RunBody(LoopFrame, body, false, ForeachBody, 1, extra);
}

TStep TEvaluator::CasePrimitive(uint16_t, bool callerWants)
{
    if (!CountCheck())
        return TStep::ErrorPath;
    LocalRoot clauses = PopValue();
    LocalRoot key = PopValue();
    if (CheckList(clauses))
        return FailPrimitive(ErrorCode, ErrorDatum);
    LocalRoot chosen = ItemAfterKey(key, clauses);
    // No matching clause and an empty clause both end without a value, which fails if the caller
    // waits for one.
    if (chosen == Nil || IsEmptyList(chosen))
        return EndWithoutOutput();
    if (CheckList(chosen))
        return FailPrimitive(ErrorCode, ErrorDatum);
    return RunBody(ListFrame, chosen, callerWants);
}

TStep TEvaluator::LetPrimitive(uint16_t, bool)
{
    const unsigned count = InputCount();
    if (count < 1)
        return FailPrimitive(TooFewInputs);
    const TValue procedure = NearestProcedureFrame();
    if (procedure == Nil)
        return FailPrimitive(NotAllowedHere);
    LocalRoot frame(procedure);
    for (unsigned n = 0; n < count; ++n) {
        // Reads from the first input to the last: with four inputs the first lies at depth 3. The
        // inputs stay on the stack until they are all bound.
        LocalRoot input = PeekValue(count - 1 - n);
        if (IsList(input)) {
            // A list must be pairs of name and value, so an odd length is refused before a name of
            // this list is bound.
            if (ListLength(input) % 2 != 0)
                return FailPrimitive(WrongListForm, input);
            for (LocalRoot cell(input); cell != Nil && Cell(cell).First != Nil; cell = Cell(Cell(cell).Rest).Rest) {
                if (CheckNonEmptyWord(Cell(cell).First))
                    return FailPrimitive(ErrorCode, ErrorDatum);
                MakeLocal(frame, Cell(cell).First);
                const TValue symbol = InternSymbolOfWord(Cell(cell).First);
                // Stored after MakeLocal, which leaves the variable without a value.
                Symbol(symbol).Value = NilToEmptyList(Cell(Cell(cell).Rest).First);
            }
        } else {
            if (CheckNonEmptyWord(input))
                return FailPrimitive(ErrorCode, ErrorDatum);
            // A word takes the next input as its value, so it cannot be the last one. In let "a 5
            // "b 6 the names are at n 0 and 2 and the values at 1 and 3.
            if (n + 1 >= count)
                return FailPrimitive(TooFewInputs);
            ++n;
            MakeLocal(frame, input);
            const TValue symbol = InternSymbolOfWord(input);
            Symbol(symbol).Value = NilToEmptyList(PeekValue(count - 1 - n));
        }
        WorkspaceChanged = 1;
    }
    for (unsigned n = 0; n < count; ++n)
        PopValue();
    return EndWithoutOutput();
}

TStep TEvaluator::AskPrimitive(uint16_t, bool callerWants)
{
    // Without turtle hooks, ask goes through the ordinary dispatch like other primitives.
    if (!TellLevelHooks.EnterAskLevel)
        return Dispatch();
    if (!CountCheck())
        return TStep::ErrorPath;
    LocalRoot list = PopValue();
    LocalRoot names = PopValue();
    if (!TellLevelHooks.EnterAskLevel(names))
        return FailPrimitive(ErrorCode, ErrorDatum);
    // The new level is already in force, so a bad or empty list has to leave it again before
    // returning.
    if (CheckList(list)) {
        TellLevelHooks.LeaveTellLevel();
        return FailPrimitive(ErrorCode, ErrorDatum);
    }
    if (IsEmptyList(list)) {
        TellLevelHooks.LeaveTellLevel();
        return EndWithoutOutput();
    }
    // No Extra list is given, which tells ReduceTell to end after one pass.
    return RunBody(TellFrame, list, callerWants);
}

TStep TEvaluator::EachPrimitive(uint16_t, bool)
{
    if (!TellLevelHooks.EnterEachLevel)
        return Dispatch();
    if (!CountCheck())
        return TStep::ErrorPath;
    LocalRoot list = PopValue();
    if (CheckList(list))
        return FailPrimitive(ErrorCode, ErrorDatum);
    bool told = false;
    if (!TellLevelHooks.EnterEachLevel(told))
        return FailPrimitive(ErrorCode, ErrorDatum);
    // told says whether a level was entered; with no turtle to run for there is none to leave.
    if (IsEmptyList(list) || !told) {
        if (told)
            TellLevelHooks.LeaveTellLevel();
        return EndWithoutOutput();
    }
    // Extra keeps the list, so ReduceTell can run it again for the next turtle.
    return RunBody(TellFrame, list, false, 0, 0, list);
}

TStep TEvaluator::ApplyPrimitive(uint16_t, bool callerWants)
{
    if (!TemplateHooks.MakeTemplateCall)
        return Dispatch();
    if (!CountCheck())
        return TStep::ErrorPath;
    LocalRoot inputs = PopValue();
    LocalRoot templateValue = PopValue();
    if (CheckList(inputs))
        return FailPrimitive(ErrorCode, ErrorDatum);
    uint32_t numbers = 0;
    LocalRoot call = TemplateHooks.MakeTemplateCall(numbers, inputs, templateValue);
    if (ErrorCode != 0)
        return FailPrimitive(ErrorCode, ErrorDatum);
    // The numbers of the template call travel in the frame's Counter. With no Extra the call runs
    // once, and ReduceRunFrame then erases the templates.
    return RunBody(RunFrame, call, callerWants, static_cast<int32_t>(numbers));
}

TStep TEvaluator::MapPrimitive(uint16_t, bool callerWants)
{
    if (!TemplateHooks.StartMap)
        return Dispatch();
    const unsigned count = InputCount();
    if (count < TopFrame().Wanted)
        return FailPrimitive(TooFewInputs);
    uint32_t numbers = 0;
    int32_t mode = 0;
    LocalRoot state;
    // StartMap is given the count because map takes a varying number of inputs.
    LocalRoot call = TemplateHooks.StartMap(static_cast<uint8_t>(count), numbers, mode, state.ref());
    if (ErrorCode != 0)
        return FailPrimitive(ErrorCode, ErrorDatum);
    // No call means that there is nothing to map: the answer is an empty list if one is wanted,
    // otherwise the frame just goes.
    if (call == Nil) {
        if (callerWants)
            return Output(EmptyList);
        PopFrame();
        return TStep::Reexamine;
    }
    if (CheckList(call))
        return FailPrimitive(ErrorCode, ErrorDatum);
    // Index carries the mode and Extra the state; ReduceRunFrame hands both to the Step hook after
    // each call.
    return RunBody(RunFrame, call, callerWants, static_cast<int32_t>(numbers), mode, state);
}

TStep TEvaluator::FilterGeneratePrimitive(uint16_t code, bool)
{
    // filter and generate have separate hooks, so one can be present while the other falls back to
    // ordinary dispatch.
    if (!(code == CodeOf(TPrimitiveCode::Filter) ? TemplateHooks.StartFilter != nullptr
                                                 : TemplateHooks.StartGenerate != nullptr))
        return Dispatch();
    if (!CountCheck())
        return TStep::ErrorPath;
    uint32_t numbers = 0;
    int32_t mode = 0;
    LocalRoot state;
    LocalRoot call;
    if (code == CodeOf(TPrimitiveCode::Filter)) {
        LocalRoot data = PopValue();
        LocalRoot templateValue = PopValue();
        if (CheckList(data))
            return FailPrimitive(ErrorCode, ErrorDatum);
        // Answered before the template is looked at, so a filter of nothing never starts a call.
        if (IsEmptyList(data))
            return Output(EmptyList);
        call = TemplateHooks.StartFilter(state.ref(), mode, numbers, data, templateValue);
    } else {
        call = TemplateHooks.StartGenerate(numbers, state.ref(), mode);
    }
    if (ErrorCode != 0)
        return FailPrimitive(ErrorCode, ErrorDatum);
    // No first call means that the state is already the result.
    if (call == Nil)
        return Output(NilToEmptyList(state));
    TStep step = RunBody(RunFrame, call, true, static_cast<int32_t>(numbers), mode, state);
    return step;
}

namespace {

// The control primitives the evaluator runs itself, by code.
const std::array<TEvaluator::TControlHandler, PrimitiveTableSize>& ControlHandlers()
{
    struct TRow {
        TPrimitiveCode Code;
        TEvaluator::TControlHandler Handler;
    };
    static const auto table = [] {
        constexpr TRow rows[] = {
            {TPrimitiveCode::Run, &TEvaluator::RunPrimitive},
            {TPrimitiveCode::DotPrimitives, &TEvaluator::DotPrimitivesPrimitive},
            {TPrimitiveCode::Repeat, &TEvaluator::RepeatPrimitive},
            {TPrimitiveCode::RepCount, &TEvaluator::RepCountPrimitive},
            {TPrimitiveCode::Output, &TEvaluator::StopOrOutputPrimitive},
            {TPrimitiveCode::Stop, &TEvaluator::StopOrOutputPrimitive},
            {TPrimitiveCode::Local, &TEvaluator::LocalPrimitive},
            {TPrimitiveCode::IfFalse, &TEvaluator::IfTrueIfFalsePrimitive},
            {TPrimitiveCode::IfTrue, &TEvaluator::IfTrueIfFalsePrimitive},
            {TPrimitiveCode::Catch, &TEvaluator::CatchPrimitive},
            {TPrimitiveCode::Throw, &TEvaluator::ThrowPrimitive},
            {TPrimitiveCode::Error, &TEvaluator::ErrorPrimitive},
            {TPrimitiveCode::MakeError, &TEvaluator::MakeErrorPrimitive},
            {TPrimitiveCode::WaitUntil, &TEvaluator::WaitUntilPrimitive},
            {TPrimitiveCode::If, &TEvaluator::IfPrimitive},
            {TPrimitiveCode::Test, &TEvaluator::TestPrimitive},
            {TPrimitiveCode::While, &TEvaluator::WhilePrimitive},
            {TPrimitiveCode::For, &TEvaluator::ForPrimitive},
            {TPrimitiveCode::Foreach, &TEvaluator::ForeachPrimitive},
            {TPrimitiveCode::Case, &TEvaluator::CasePrimitive},
            {TPrimitiveCode::Let, &TEvaluator::LetPrimitive},
            {TPrimitiveCode::Ask, &TEvaluator::AskPrimitive},
            {TPrimitiveCode::Each, &TEvaluator::EachPrimitive},
            {TPrimitiveCode::Apply, &TEvaluator::ApplyPrimitive},
            {TPrimitiveCode::Map, &TEvaluator::MapPrimitive},
            {TPrimitiveCode::Filter, &TEvaluator::FilterGeneratePrimitive},
            {TPrimitiveCode::Generate, &TEvaluator::FilterGeneratePrimitive},
        };
        // Codes without a row keep a null handler, which sends ReduceControl to the ordinary
        // dispatch.
        std::array<TEvaluator::TControlHandler, PrimitiveTableSize> handlers{};
        for (const TRow& row : rows)
            handlers[CodeOf(row.Code)] = row.Handler;
        return handlers;
    }();
    return table;
}

}  // namespace

// Runs a control primitive once its inputs are complete. The code indexes the table directly, so
// it must be below PrimitiveTableSize. Whether a value is wanted is read from the frame below,
// while the primitive's own frame is still on top.
TStep TEvaluator::ReduceControl(uint16_t code)
{
    PrimitiveCode = code;
    const TControlHandler handler = ControlHandlers()[code];
    if (!handler)
        return Dispatch();
    return (this->*handler)(code, WantsInputs(TopFrame().Next));
}

// Reached when a pass of a loop body or a while condition has ended; decides from Counter and
// Extra what runs next or ends the loop.
TStep TEvaluator::ReduceLoop()
{
    if (EvaluatorPumpPoint())
        return TStep::ErrorPath;
    // Counts the finished pass for repcount; the condition of a while loop takes this back, as it
    // is no pass.
    ++TopFrame().Index;
    // Points the evaluator at the start of a list, with ClassBody as the previous class, so the
    // next fetch reads it as a new body while the loop frame stays.
    const auto again = [this](TValue list) {
        CurrentCell = list;
        Lines = Nil;
        PrevClass = ClassBody;
        return TStep::Fetch;
    };
    switch (TopFrame().Counter) {
    case WhileCondition: {
        --TopFrame().Index;
        if (!CloseInputs(OpStack))
            return TStep::ErrorPath;
        // The condition list ran but left no value, so there is no truth word to read.
        if (TopFrame().Taken == 0)
            return Fail(NotTrueOrFalse, EmptyList);
        // The value is about to be popped, and the count has to follow it.
        TopFrame().Taken = 0;
        bool truth = false;
        if (!ReadTruthWord(PopValue(), truth))
            return TStep::ErrorPath;
        if (!truth)
            return EndLoop();
        TopFrame().Counter = WhileBody;
        TopFrame().Wanted = TopFrame().MaxInputs = 0;
        return again(Cell(TopFrame().Extra).Rest);
    }
    case WhileBody: {
        if (!CloseInputs(OpStack))
            return TStep::ErrorPath;
        const TValue condition = Cell(TopFrame().Extra).First;
        // Without a condition the body starts again directly, and Counter stays at WhileBody.
        if (IsEmptyList(condition))
            return again(Cell(TopFrame().Extra).Rest);
        TopFrame().Counter = WhileCondition;
        TopFrame().Wanted = TopFrame().MaxInputs = 1;
        return again(condition);
    }
    case ForBody: {
        if (!CloseInputs(OpStack))
            return TStep::ErrorPath;
        const TValue extra = TopFrame().Extra;
        LocalRoot range = Cell(Cell(extra).Rest).First;
        if (!ForAdvance(Cell(extra).First, range)) {
            // ForAdvance answers false both at the end of the range and on an error; ErrorCode
            // tells them apart.
            if (ErrorCode != 0)
                return TStep::ErrorPath;
            return EndLoop();
        }
        return again(Cell(Cell(TopFrame().Extra).Rest).Rest);
    }
    case ForeachBody: {
        if (!CloseInputs(OpStack))
            return TStep::ErrorPath;
        const TValue extra = TopFrame().Extra;
        const TValue symbol = Cell(extra).First;
        LocalRoot values = Cell(Cell(extra).Rest).First;
        if (IsEmpty(values)) {
            // After the last pass the variable is left with the empty remainder of the list or
            // word.
            SetSymbolValue(symbol, values);
            return EndLoop();
        }
        SetSymbolValue(symbol, FirstOf(values));
        // The rest may be newer than the loop's cells, so they are made anew.
        LocalRoot rest = ButFirstOf(values);
        LocalRoot loop = Cons(0, rest, Cell(Cell(TopFrame().Extra).Rest).Rest);
        loop = Cons(0, symbol, loop);
        TopFrame().Extra = loop;
        return again(Cell(Cell(loop).Rest).Rest);
    }
    default:
        if (!CloseInputs(OpStack))
            return TStep::ErrorPath;
        // The first pass was started by repeat itself: a count of 3 drops to 2 and 1, each giving
        // another pass, and ends at 0.
        if (--TopFrame().Counter > 0)
            return again(TopFrame().Extra);
        return EndLoop();
    }
}

TStep TEvaluator::ReduceTell()
{
    if (EvaluatorPumpPoint())
        return TStep::ErrorPath;
    // Extra is nil for ask, whose list runs once and may leave a value; each keeps its list there
    // for the next turtle.
    if (TopFrame().Extra == Nil) {
        if (TellLevelHooks.LeaveTellLevel)
            TellLevelHooks.LeaveTellLevel();
        return EndBody();
    }
    if (!CloseInputs(OpStack))
        return TStep::ErrorPath;
    // While there is another turtle the same list starts again in this frame, and the tell level
    // is left only after the last one.
    if (TellLevelHooks.NextEach && TellLevelHooks.NextEach()) {
        CurrentCell = TopFrame().Extra;
        Lines = Nil;
        PrevClass = ClassBody;
        return TStep::Fetch;
    }
    if (TellLevelHooks.LeaveTellLevel)
        TellLevelHooks.LeaveTellLevel();
    return EndLoop();
}

TStep TEvaluator::ReduceWait()
{
    if (EvaluatorPumpPoint())
        return TStep::ErrorPath;
    if (!CloseInputs(OpStack))
        return TStep::ErrorPath;
    // The condition gave no value at all, which counts as neither true nor false.
    if (TopFrame().Taken == 0)
        return Fail(NotTrueOrFalse, EmptyList);
    TopFrame().Taken = 0;
    bool truth = false;
    if (!ReadTruthWord(PopValue(), truth))
        return TStep::ErrorPath;
    if (truth)
        return EndLoop();
    // Not true yet: the condition is evaluated once more, after the pump point above has had its
    // turn.
    CurrentCell = TopFrame().Extra;
    Lines = Nil;
    PrevClass = ClassBody;
    return TStep::Fetch;
}

TStep TEvaluator::ReduceRunFrame()
{
    if (EvaluatorPumpPoint())
        return TStep::ErrorPath;
    // A plain run or apply has no state and ends with whatever its body left; the rest is for map,
    // filter and generate.
    if (TopFrame().Extra == Nil || !TemplateHooks.Step) {
        EraseFrameTemplates(OpStack);
        return EndBody();
    }
    LocalRoot last;
    // Takes the result of the finished call off the stack for Step and clears the counts, so the
    // next call starts with none.
    if (TopFrame().Pending + TopFrame().Taken > 0) {
        last = PopValue();
        TopFrame().Pending = 0;
        TopFrame().Taken = 0;
    }
    int32_t mode = TopFrame().Index;
    LocalRoot state = TopFrame().Extra;
    LocalRoot next = TemplateHooks.Step(mode, last, state.ref());
    // Step can change both mode and state, so they go back into the frame before the error check
    // and the next call.
    TopFrame().Index = mode;
    TopFrame().Extra = state;
    if (ErrorCode != 0) {
        // The frame below belongs to the primitive that started the templates, and the error is
        // reported against it.
        FailedPrimitive = Frame(TopFrame().Next).Code;
        return TStep::ErrorPath;
    }
    if (next != Nil) {
        CurrentCell = next;
        Lines = Nil;
        PrevClass = ClassBody;
        return TStep::Fetch;
    }
    // The results were gathered with the newest first, so they are reversed. From mode 2 on, an
    // empty result is still given as an empty list.
    if (state != Nil || mode >= 2) {
        LocalRoot results = state == Nil ? EmptyList : ReversedCopy(state);
        PushValue(results);
        TopFrame().Pending = 1;
    }
    // The state is spent; the frame now ends like a plain run frame, with the result as its
    // pending value.
    TopFrame().Extra = Nil;
    EraseFrameTemplates(OpStack);
    return EndBody();
}

TStep TEvaluator::ReduceEditor(uint16_t code)
{
    PrimitiveCode = code;
    if (!VariadicCall() && !CountCheck())
        return TStep::ErrorPath;
    const unsigned count = InputCount();
    const bool edit = code == CodeOf(TPrimitiveCode::Edit);
    const auto readBack = [](uint8_t on) {
        if (ItemEditorHooks.SetReadBackError)
            ItemEditorHooks.SetReadBackError(on);
    };
    // Switched on before the editor opens, because dispatching the primitive below already works
    // with this setting.
    if (edit)
        readBack(1);
    DispatchPrimitive(code, static_cast<uint8_t>(count));
    if (ErrorCode != 0) {
        readBack(0);
        return TStep::ErrorPath;
    }
    // Inside a procedure the evaluation waits here until the editor is closed, so the lines after
    // edit see its result. The frame goes first, since edit gives no value.
    if (edit && CallDepth > 0) {
        const TValue item = TopFrame().Item;
        PopFrame();
        if (WantsInputs(OpStack)) {
            readBack(0);
            DidNotOutput(item);
            return TStep::ErrorPath;
        }
        while (!ItemEditorHooks.NoItemEditorOpen()) {
            // Messages must keep flowing, or the editor could not be used and closed; an error
            // raised meanwhile ends the wait.
            ConsoleWaitForMessages();
            if (ErrorCode != 0) {
                readBack(0);
                return TStep::ErrorPath;
            }
        }
        readBack(0);
        return TStep::Reexamine;
    }
    // At top level, and for the other codes, nothing waits: the evaluation is unwound and
    // finishes, which leaves the editor open.
    UnwindAll();
    Mode = EvaluationFinished;
    return TStep::Exit;
}

}  // namespace kestrando

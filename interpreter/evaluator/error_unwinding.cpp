// The evaluator's error path: unwinding frames to a catch or to the top level.
#include <vector>

#include "interpreter/base/error_codes.h"
#include "interpreter/base/error_state.h"
#include "interpreter/errors/error_context.h"
#include "interpreter/evaluator/evaluator.h"
#include "interpreter/evaluator/evaluator_machine.h"
#include "interpreter/heap/roots.h"
#include "interpreter/host/evaluator_hooks.h"
#include "interpreter/values/list_building.h"
#include "interpreter/values/value_predicates.h"
#include "interpreter/values/words.h"
#include "interpreter/vocabulary/primitive_codes.h"
#include "interpreter/vocabulary/primitive_names.h"

namespace kestrando {

namespace {

// Given by ErrorLineNumber when the running line can't be found in the procedure's definition,
// whereas an error outside procedures gives 0.
constexpr uint16_t UnknownLine = 65535;

std::string NameText(TValue item)
{
    if (item == Nil)
        return {};
    return getstring(ItemName(item));
}

// The marked cells of a line (a non-zero Blanks starts a further physical
// line), through its sublists in reading order; with stop, those before it.
unsigned LineMarks(TValue line, TValue stop)
{
    unsigned marks = 0;
    // Holds the rests still to visit after a descent into a sublist, so deep nesting uses heap
    // memory and not the call stack.
    std::vector<TValue> pending{line};
    while (!pending.empty()) {
        TValue cell = pending.back();
        pending.pop_back();
        while (cell != Nil && TagOf(cell) == TTag::ListCell) {
            // Tested before Blanks, so the stop cell's own mark is left out; a Nil stop matches no
            // cell and the whole line is counted.
            if (cell == stop)
                return marks;
            if (Cell(cell).Blanks != 0)
                ++marks;
            const TValue first = Cell(cell).First;
            if (first != Nil && TagOf(first) == TTag::ListCell) {
                const TValue rest = Cell(cell).Rest;
                pending.push_back(rest);
                cell = first;
            } else {
                cell = Cell(cell).Rest;
            }
        }
    }
    return marks;
}

}  // namespace

void EraseRunFrameTemplates(TValue frame)
{
    TOpFrame& f = Frame(frame);
    const int32_t numbers = f.Counter;
    // Cleared at once because EraseFrameTemplates calls here only for a non-zero Counter: a second
    // pass over the same frame then erases nothing.
    f.Counter = 0;
    // -1 stands for one level of PrimitivesFirstDepth; other values are the number handed to the
    // hook.
    if (numbers == -1) {
        if (PrimitivesFirstDepth > 0)
            --PrimitivesFirstDepth;
    } else if (TemplateHooks.EraseTemplateNumbers) {
        TemplateHooks.EraseTemplateNumbers(static_cast<uint32_t>(numbers));
    }
}

// Pops the body frames on top until a frame of another kind is reached, then reports that frame's
// item as the one left without a value and the given item as the one that gave none.
void TEvaluator::DidNotOutput(TValue item)
{
    LocalRoot given(item);
    for (;;) {
        const uint16_t code = TopFrame().Code;
        if (!IsBodyFrameCode(code))
            break;
        if (code == ProcedureFrame)
            RestoreFrame(OpStack);
        LeaveTellLevelOf(OpStack);
        EraseFrameTemplates(OpStack);
        PopFrame();
        // Body frames other than WaitFrame lie on their own call frame, which goes with them.
        if (code != WaitFrame)
            PopFrame();
    }
    SetError(NoOutputGiven, ItemName(TopFrame().Item));
    SetErrorMessage(NameText(given));
}

bool TEvaluator::UnwindToCatch(TValue tag)
{
    // Find the catch first; nothing changes when there is none.
    LocalRoot target;
    for (TValue frame = OpStack; frame != Nil; frame = Frame(frame).Next) {
        const TOpFrame& f = Frame(frame);
        // A nested evaluation looks no further than its own bottom frame, so the catches of the
        // evaluation around it stay untouched.
        if (f.Code == BottomFrame)
            return false;
        // A Nil tag matches nothing, and a frame whose Extra is Nil is passed over: EndBody clears
        // it once the catch is over.
        if (f.Code == CatchBodyFrame && tag != Nil && f.Extra != Nil && CompareWords(tag, f.Extra) == 0) {
            target = frame;
            break;
        }
    }
    if (target == Nil)
        return false;
    UnwindTo(target);
    // Drops the values pushed since the catch body began. The two counts are zeroed with them, or
    // EndBody would hand on a value that is no longer on the stack.
    ValueStack = TopFrame().SavedStack;
    TopFrame().Pending = 0;
    TopFrame().Taken = 0;
    return true;
}

void TEvaluator::UnwindTo(TValue target)
{
    while (OpStack != target && OpStack != Nil && TopFrame().Code != BottomFrame) {
        // Bindings are undone innermost first. If x was 1 and two nested calls bound it to 2 and
        // then 3, it goes back to 2 and then to 1.
        if (TopFrame().Code == ProcedureFrame)
            RestoreFrame(OpStack);
        LeaveTellLevelOf(OpStack);
        EraseFrameTemplates(OpStack);
        PopFrame();
    }
}

void TEvaluator::UnwindAll() { UnwindTo(Nil); }

TStep TEvaluator::ErrorPath()
{
    // A throw that ended a nested evaluation (an extension module's) without finding its catch
    // goes on to the catches outside it.
    if (ErrorCode == NoCatchForTag && ErrorDatum != Nil && IsWord(ErrorDatum)) {
        LocalRoot tag = ErrorDatum;
        if (UnwindToCatch(tag)) {
            ErrorCode = 0;
            ErrorDatum = Nil;
            FailedPrimitive = 0;
            return EndBody();
        }
    }
    ReadingItem = false;
    LastErrorCode = ErrorCode;
    // Cleared before unwinding, so that an error raised on the way out can be told apart; it then
    // takes the place of LastErrorCode at the end.
    ErrorCode = 0;

    const TValue procedureFrame = NearestProcedureFrame();
    ErrorProcedure = procedureFrame == Nil ? EmptyList : ItemName(Frame(Frame(procedureFrame).Next).Item);
    SavedErrorDatum = NilToEmptyList(ErrorDatum);

    // DidNotOutput has already set the message for NoOutputGiven; other errors take the name of
    // the nearest call frame that has an item.
    if (LastErrorCode != NoOutputGiven) {
        ErrorMessage.clear();
        for (TValue frame = OpStack; frame != Nil; frame = Frame(frame).Next) {
            const TOpFrame& f = Frame(frame);
            if (f.Code == BottomFrame)
                break;
            if (f.State != ClassBody && f.Item != Nil) {
                SetErrorMessage(NameText(f.Item));
                break;
            }
        }
    }
    ErrorText = ErrorMessage;
    // Worked out before any unwinding, since it reads the position and the frames that
    // UnwindToCatch and UnwindAll change.
    ErrorLine = procedureFrame == Nil ? 0 : ErrorLineNumber();

    if (UnwindToCatch(SymbolOfCode(CodeOf(TPrimitiveCode::Error), SelectSecondLanguage))) {
        ErrorDatum = Nil;
        FailedPrimitive = 0;
        return EndBody();
    }
    UnwindAll();
    if (ErrorCode == 0)
        ErrorCode = LastErrorCode;
    Mode = EvaluationFailed;
    return TStep::Exit;
}

uint16_t TEvaluator::ErrorLineNumber()
{
    if (ExtensionsFindLine) {
        const TErrorLineQuery query{OpStack, Lines, CurrentCell, LastCell, ReadingItem, PrevClass};
        if (const auto line = ExtensionsFindLine(query))
            return *line;
    }
    TValue cell = CurrentCell;
    if (cell != Nil && PrevClass == ClassEndOfInputs)
        cell = Cell(cell).Rest;
    if (cell == Nil)
        cell = LastCell;
    TValue lines = Lines;
    TValue frame = OpStack;
    // Each body frame holds the position it interrupted, so walking outwards replaces the place
    // inside a nested list by the place in the procedure's own line.
    for (; frame != Nil; frame = Frame(frame).Next) {
        const TOpFrame& f = Frame(frame);
        if (f.Code == ProcedureFrame)
            break;
        if (f.Code == BottomFrame)
            return 0;
        if (f.Code == TellFrame || f.Code == RunFrame || f.Code == ListFrame || f.Code == CatchBodyFrame ||
            f.Code == WaitFrame || f.Code == LoopFrame) {
            lines = f.Lines;
            cell = f.Item;
        }
    }
    if (frame == Nil)
        return 0;
    const TValue symbol = Frame(Frame(frame).Next).Item;
    const TValue definition = Symbol(symbol).Procedure;
    if (definition == Nil)
        return UnknownLine;
    unsigned n = 1;
    TValue lastLine = Nil;
    unsigned lastMarks = 0;
    for (TValue l = Cell(definition).Rest; l != lines; l = Cell(l).Rest) {
        // The remaining lines are not part of the symbol's present definition, so counting can't
        // reach them.
        if (l == Nil)
            return UnknownLine;
        lastLine = Cell(l).First;
        lastMarks = LineMarks(lastLine, Nil);
        n += 1 + lastMarks;
    }
    // Goes back to the first physical line of the running line, then adds the marks before the
    // cell. With lines of 1 and 2 marks and an error after the second line's first mark, n goes 1,
    // 3, 6, back to 3, and ends at 4.
    n = n - 1 - lastMarks;
    if (lastMarks != 0)
        n += LineMarks(lastLine, cell);
    return static_cast<uint16_t>(n);
}

}  // namespace kestrando

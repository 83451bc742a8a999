/*
 * Builds procedures from a list [inputs line ...] and stores them on the symbol of the name. The
 * list comes either straight from the define primitive or from a to line, whose body
 * DefineFromSource reads line by line and joins into the same form. Both routes end in
 * DefineProcedure, which finishes its checks before it changes the symbol, so a refused definition
 * leaves an earlier procedure in place. Failures travel in ErrorCode and ErrorDatum, and callers
 * must test ErrorCode after a call.
 */
#include "interpreter/workspace/procedure_definition.h"

#include <string>

#include "interpreter/base/error_codes.h"
#include "interpreter/base/error_state.h"
#include "interpreter/errors/error_context.h"
#include "interpreter/heap/objects.h"
#include "interpreter/heap/roots.h"
#include "interpreter/heap/value_stack.h"
#include "interpreter/host/console_service.h"
#include "interpreter/output/output_channels.h"
#include "interpreter/output/printer.h"
#include "interpreter/reader/reader.h"
#include "interpreter/reader/reader_input.h"
#include "interpreter/values/list_building.h"
#include "interpreter/values/typed_inputs.h"
#include "interpreter/values/value_predicates.h"
#include "interpreter/values/words.h"
#include "interpreter/vocabulary/file_dispatch.h"
#include "interpreter/vocabulary/primitive_codes.h"
#include "interpreter/vocabulary/primitive_names.h"
#include "interpreter/vocabulary/primitive_table.h"
#include "interpreter/workspace/workspace.h"
#include "texts/ui_strings.h"

namespace kestrando {

uint8_t EchoDefinitions = 0;
void (*ReportDefinitionError)() = nullptr;

namespace {

constexpr uint16_t DefinedMessage = 2;
// The count is narrowed to uint8_t when DefineProcedure stores it, so 255 is the largest that
// survives; 256 would become 0.
constexpr unsigned MaxInputNames = 255;

// The inputs [a b] give count 2 without gathering; [x [3]] gives count 3 with gathering, and [x
// []] gives count 0 with gathering.
struct TInputShape {
    unsigned count = 0;
    bool gathering = false;
};

// Walks an input list: plain names, or one name and a list holding the default
// count. From source a word beginning with ";" ends the list; kept tells how
// many items come before it. False on error.
bool WalkInputs(TValue inputs, TInputShape& shape, bool fromSource, uint32_t& kept)
{
    // UINT32_MAX stands for "no comment word found", which leaves 0 free to mean that the list
    // starts with one.
    kept = UINT32_MAX;
    unsigned n = 0;
    uint32_t position = 0;
    for (TValue cell = inputs; cell != Nil && Cell(cell).First != Nil; cell = Cell(cell).Rest, ++position) {
        const TValue item = Cell(cell).First;
        if (fromSource && IsWord(item) && !IsArray(item) && FirstChar(item) == ';') {
            kept = position;
            break;
        }
        // The default count is accepted only as the second and last item. In [a b [2]] the list is
        // met when n is 2, so it goes to CheckNonEmptyWord like a name.
        if (n == 1 && IsList(item) && Cell(cell).Rest == Nil) {
            shape.gathering = true;
            if (IsEmptyList(item)) {
                n = 0;
            } else if (Cell(item).Rest != Nil) {
                SetError(WrongListForm, item);
                return false;
            } else {
                n = static_cast<unsigned>(ValueToIntegerInRange(Cell(item).First, 0, 255));
                // ErrorCode tells a failed conversion from a real count, so it has to be 0 when
                // the walk begins.
                if (ErrorCode != 0)
                    return false;
            }
            break;
        }
        if (CheckNonEmptyWord(item))
            return false;
        ++n;
        // Stops at the 256th name; the caller sees a count above MaxInputNames and sets the error.
        if (fromSource && n > MaxInputNames)
            break;
    }
    shape.count = n;
    return true;
}

void PrintDefinedMessage(std::string_view name)
{
    // The name takes the place of the first % in the message, or goes at its end when there is
    // none.
    std::string text(MessageString(DefinedMessage));
    const size_t mark = text.find('%');
    if (mark == std::string::npos)
        text.append(name);
    else
        text.replace(mark, 1, name);
    PutOutputString(text);
    PutNewline();
}

}  // namespace

bool IsReservedWord(TValue symbol)
{
    // Nil counts as not reserved, so callers can pass the result of a word lookup without testing
    // it first.
    if (symbol == Nil)
        return false;
    const TSymbol& s = Symbol(symbol);
    // A primitive that already carries a procedure passes this test even while
    // PrimitivesRedefinable is 0, so its procedure can still be listed or replaced.
    if (s.Code != 0 && s.Procedure == Nil && PrimitivesRedefinable == 0)
        return true;
    // These stay reserved whatever PrimitivesRedefinable holds.
    return s.Code == CodeOf(TPrimitiveCode::To) || s.Code == CodeOf(TPrimitiveCode::End) ||
           s.Code == CodeOf(TPrimitiveCode::DotPrimitives) || (s.Flags & SymbolSecret);
}

TValue StripColons(TValue list)
{
    if (list == Nil || TagOf(list) != TTag::ListCell)
        return Nil;
    LocalRoot source(list);
    LocalRoot reversed;
    for (; source != Nil; source = Cell(source).Rest) {
        LocalRoot item = Cell(source).First;
        // A colon word comes in two forms, a PrefixedWord with the colon held apart or an atom
        // whose text starts with it; both are reduced to the plain word. Items inside nested lists
        // are left as they are.
        if (item != Nil && TagOf(item) == TTag::PrefixedWord && PrefixedWord(item).Prefix == ':')
            item = WordButFirst(item);
        else if (item != Nil && IsWord(item) && !IsArray(item) && TagOf(item) == TTag::Atom && FirstChar(item) == ':')
            item = WordButFirst(item);
        reversed = Cons(0, item, reversed);
    }
    // Cons adds at the front, so the copy was built backwards and is turned round here.
    return ReverseOnto(reversed, Nil);
}

TValue DefineProcedure(std::string_view name, TValue definition)
{
    LocalRoot held(definition);
    if (CheckProcedureName(name)) {
        ErrorDatum = MakeWord(name);
        return Nil;
    }
    if (CheckList(held) || CheckNotEmpty(held))
        return Nil;
    const TValue inputs = Cell(held).First;
    if (!IsList(inputs)) {
        SetError(WrongListForm, held);
        return Nil;
    }
    TInputShape shape;
    uint32_t kept = 0;
    if (!WalkInputs(inputs, shape, false, kept))
        return Nil;
    if (shape.count > MaxInputNames) {
        SetError(TooManyInputNames, MakeWord(name));
        return Nil;
    }
    // Each body line must itself be a list: [[x] [print :x]] passes, while [[x] print] is refused
    // with the whole definition as the datum.
    for (TValue cell = Cell(held).Rest; cell != Nil; cell = Cell(cell).Rest) {
        if (!IsList(Cell(cell).First)) {
            SetError(WrongListForm, held);
            return Nil;
        }
    }
    const TValue symbol = InternWord(name);
    if (IsReservedWord(symbol)) {
        SetError(ReservedName, MakeWord(name));
        return Nil;
    }
    TSymbol& s = Symbol(symbol);
    // A procedure laid over a primitive must keep its number of inputs and its gathering flag. A
    // primitive with two inputs accepts [[a b] ...] and refuses [[a] ...]. Hence the write to
    // Inputs below does not alter a primitive's count.
    if (s.Code != 0 &&
        (s.Inputs != shape.count || static_cast<bool>(s.Flags & SymbolVariableInputs) != shape.gathering)) {
        SetError(OperandMissing, Nil);
        return Nil;
    }
    if (IsProcedureRunning(symbol)) {
        SetError(ProcedureRunning, MakeWord(name));
        return Nil;
    }
    // The refusals end here. A new check belongs above this point, or a failure would leave the
    // symbol half changed.
    TSymbol& t = Symbol(symbol);
    t.Inputs = static_cast<uint8_t>(shape.count);
    // ProcedureNew needs both no procedure and no pending change. A symbol that has lost its
    // procedure but still has ProcedureChanged set is not marked new by this call.
    if (t.Procedure == Nil && !(t.ChangeBits & ProcedureChanged))
        t.ChangeBits |= ProcedureChanged | ProcedureNew;
    else
        t.ChangeBits |= ProcedureChanged;
    WorkspaceChanged = 1;
    t.Procedure = held;
    // The else branch matters when a gathering procedure is replaced by a plain one, since the old
    // flag would otherwise remain.
    if (shape.gathering)
        t.Flags |= SymbolVariableInputs;
    else
        t.Flags &= ~SymbolVariableInputs;
    return symbol;
}

// The title is checked in full before the first body line is read. Those early returns leave the
// error pending and do not reach the report at the end.
void DefineFromSource(TValue title, uint8_t interactive)
{
    SetErrorMessage(KeywordTo);
    if (IsEmptyList(title)) {
        SetError(TooFewInputs, Nil);
        return;
    }
    LocalRoot heldTitle(title);
    const TValue nameWord = Cell(heldTitle).First;
    if (CheckWordNotArray(nameWord))
        return;
    // A copy of the text, since the name is needed again after the whole body has been read.
    const std::string name = getstring(nameWord);
    if (CheckProcedureName(name)) {
        ErrorDatum = MakeWord(name);
        return;
    }
    const TValue existing = FindWord(name);
    if (IsReservedWord(existing)) {
        SetError(ReservedName, nameWord);
        return;
    }
    // While source is loading, to replaces an existing procedure. The define primitive skips this
    // test because it goes straight to DefineProcedure.
    if (existing != Nil && Symbol(existing).Procedure != Nil && !LoadingSource) {
        SetError(ProcedureExists, nameWord);
        return;
    }
    // The primitive's shape is taken now so that a mismatch is refused at the title;
    // DefineProcedure makes the same comparison again.
    const bool primitive = existing != Nil && Symbol(existing).Code != 0;
    const uint8_t primitiveInputs = existing != Nil ? Symbol(existing).Inputs : 0;
    const bool primitiveGathering = existing != Nil && (Symbol(existing).Flags & SymbolVariableInputs);

    TInputShape shape;
    uint32_t kept = 0;
    if (!WalkInputs(Cell(heldTitle).Rest, shape, true, kept))
        return;
    if (shape.count > MaxInputNames) {
        SetError(TooManyInputNames, nameWord);
        return;
    }
    LocalRoot inputs = Cell(heldTitle).Rest;
    // For the inputs :a :b ;note the walk gives kept = 2, so the first two items are copied and
    // become [a b]. With kept = 0 nothing remains, and the empty list takes its place because
    // DefineProcedure needs a list there.
    if (kept != UINT32_MAX)
        inputs = kept == 0 ? Nil : CopyFirstItems(kept, inputs);
    inputs = NilToEmptyList(StripColons(inputs));
    if (primitive && (primitiveInputs != shape.count || primitiveGathering != shape.gathering)) {
        SetError(OperandMissing, Nil);
        return;
    }

    // The lines read so far, the newest first.
    LocalRoot lines;
    // The loop must be left by break, not by return, or this flag would stay set after the
    // definition.
    DefiningFromSource = true;
    for (;;) {
        // Running out of input is not an error here: the lines read so far are still defined, even
        // without an end line.
        if (LoadingSource ? SourceAtEnd : InstalledConsoleService() == nullptr)
            break;
        if (interactive)
            ConsoleKeyPressed();
        if (ErrorCode != 0)
            break;
        LocalRoot line = ReadAndParseLine();
        // At the console a stray bracket costs just the one line: the error is reported and
        // cleared, and reading goes on with the earlier lines kept. Elsewhere the same error ends
        // the body.
        if (ErrorCode == UnmatchedCloseBracket && interactive) {
            if (ReportDefinitionError)
                ReportDefinitionError();
            SetError(0, Nil);
            continue;
        }
        if (ErrorCode != 0)
            break;
        // The end line is known by the primitive code of its first word, and further items on that
        // line are dropped.
        if (line != Nil && !IsEmptyList(line)) {
            const TValue first = Cell(line).First;
            if (IsWord(first) && !IsArray(first)) {
                const TValue symbol = SymbolOfWord(first);
                if (symbol != Nil && Symbol(symbol).Code == CodeOf(TPrimitiveCode::End))
                    break;
            }
        }
        // A blank line is kept as an empty list, which satisfies the check that body lines are
        // lists.
        lines = Cons(0, NilToEmptyList(line), lines);
    }
    DefiningFromSource = false;

    if (ErrorCode == 0) {
        LocalRoot definition = ReverseOnto(lines, Nil);
        definition = Cons(0, inputs, definition);
        SetErrorMessage(PrimitiveNameOfCode(CodeOf(TPrimitiveCode::Define), SelectSecondLanguage));
        DefineProcedure(name, definition);
        if (ErrorCode == 0 && EchoDefinitions)
            PrintDefinedMessage(name);
    }
    if (ErrorCode != 0 && interactive) {
        LoadingSource = false;
        if (ReportDefinitionError)
            ReportDefinitionError();
    }
}

TValue DispatchDefinitionPrimitives(uint16_t code, uint8_t)
{
    if (code == CodeOf(TPrimitiveCode::Define)) {
        // The last input lies on top of the stack, so the definition is popped before the name.
        LocalRoot definition = PopValue();
        LocalRoot name = PopValue();
        if (!CheckWordNotArray(name))
            DefineProcedure(getstring(name), definition);
    } else {
        LocalRoot name = PopValue();
        if (CheckNonEmptyWord(name))
            return Nil;
        const TValue symbol = SymbolOfWord(name);
        // An unknown word, a word without a procedure and a secret procedure give the same empty
        // list, with no error.
        if (symbol == Nil || Symbol(symbol).Procedure == Nil || (Symbol(symbol).Flags & SymbolSecret))
            return EmptyList;
        return Symbol(symbol).Procedure;
    }
    // Reached from the define branch alone; a FailedPrimitive set earlier is kept.
    if (ErrorCode != 0 && FailedPrimitive == 0)
        FailedPrimitive = code;
    return Nil;
}

void InstallWorkspacePrimitives()
{
    SetDispatcher(TDispatcherName::Workspace, DispatchWorkspacePrimitives);
    static constexpr TFileRow Rows[] = {
        {TPrimitiveCode::Define, DispatchDefinitionPrimitives},
        {TPrimitiveCode::Text, DispatchDefinitionPrimitives},
    };
    SetFileHandlers(Rows);
}

}  // namespace kestrando

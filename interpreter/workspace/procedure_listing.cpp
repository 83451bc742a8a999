/*
 * Writes procedures, variables and property lists as text to the current output channel, and
 * prepares items for the item editor. Listing and editing both tell the kind of an item by its
 * first character: a colon means a variable, a double quote a property list, and other words a
 * procedure. ListingMode is shared: the listing primitives and PrintProcedureByName set it, and
 * PrintProcedureText obeys whatever was set last. Editing creates a missing item before the window
 * hook is called, using DefaultInputNames and DefineProcedure for procedures. Errors go to
 * ErrorCode, which the loops test before going on to the next item.
 */
#include "interpreter/workspace/procedure_listing.h"

#include <string>

#include "interpreter/base/error_codes.h"
#include "interpreter/base/error_state.h"
#include "interpreter/heap/objects.h"
#include "interpreter/heap/roots.h"
#include "interpreter/heap/value_stack.h"
#include "interpreter/output/output_channels.h"
#include "interpreter/output/printer.h"
#include "interpreter/reader/reader_input.h"
#include "interpreter/values/list_building.h"
#include "interpreter/values/number_atoms.h"
#include "interpreter/values/typed_inputs.h"
#include "interpreter/values/value_predicates.h"
#include "interpreter/values/word_tree.h"
#include "interpreter/values/words.h"
#include "interpreter/vocabulary/file_dispatch.h"
#include "interpreter/vocabulary/primitive_codes.h"
#include "interpreter/vocabulary/primitive_names.h"
#include "interpreter/workspace/code_areas.h"
#include "interpreter/workspace/procedure_definition.h"
#include "interpreter/workspace/property_lists.h"
#include "interpreter/workspace/workspace.h"
#include "texts/ui_strings.h"

namespace kestrando {

uint8_t ListingMode = FullListing;
TEditHooks EditHooks;

namespace {

constexpr uint16_t IsMessage = 3;
// Must stay within 255, because EditItem narrows the line to uint8_t for the hook.
constexpr int32_t LastEditLine = 250;

// Compares the destination bits alone, so a layout bit in OutputChannel does not change the
// answer.
bool ToTextWindow() { return (OutputChannel & ChannelDestination) == DestinationText; }

void PrintTitleLine(TValue symbol, TValue inputs)
{
    PutOutputString(KeywordTo);
    PutOutputChar(' ');
    PrintWord(Symbol(symbol).Name);
    // Inputs are stored without their colon, so it is put back here: [a b] prints as :a :b. The
    // default count of a gathering procedure is a list and gets none, so [x [2]] prints as :x [2].
    for (TValue cell = inputs; cell != Nil && Cell(cell).First != Nil; cell = Cell(cell).Rest) {
        const TValue item = Cell(cell).First;
        PutOutputChar(' ');
        SeparatorState = 0;
        if (IsList(item)) {
            PrintItem(item);
        } else {
            PutOutputChar(':');
            PrintWord(item);
        }
    }
    PutNewline();
}

void ListItem(TValue item)
{
    // A value that cannot name anything, such as a number of nested lists or an array, is printed
    // as it stands instead of being refused.
    if (!IsWord(item) || IsArray(item) || !HasWordText(item)) {
        PrintValue(item, false);
        PutNewline();
        return;
    }
    switch (FirstChar(item)) {
    case ':': {
        LocalRoot name = WordButFirst(item);
        PrintVariable(name);
        break;
    }
    case '"': {
        LocalRoot name = WordButFirst(item);
        PrintPropertiesByName(name);
        break;
    }
    default:
        PrintProcedureText(item);
        break;
    }
}

TValue po(uint16_t, uint8_t count)
{
    ListingMode = FullListing;
    // The index is signed so that the loop can end below 0; with a count of 0 it starts at -1 and
    // does not run. The inputs stay on the stack during the listing and are popped afterwards, on
    // error too.
    for (int n = count - 1; n >= 0 && ErrorCode == 0; --n) {
        LocalRoot input = PeekValue(static_cast<unsigned>(n));
        // A list stands for its items, listed one by one; an empty list prints nothing.
        if (IsList(input) && !IsEmptyList(input)) {
            for (LocalRoot cell(input); cell != Nil && Cell(cell).First != Nil && ErrorCode == 0;
                 cell = Cell(cell).Rest)
                ListItem(Cell(cell).First);
        } else if (!IsEmptyList(input)) {
            ListItem(input);
        }
    }
    for (unsigned n = 0; n < count; ++n)
        PopValue();
    return Nil;
}

TValue pots(uint16_t, uint8_t)
{
    ListingMode = TitleOnly;
    // The callback cannot stop the walk, so after an error it returns at once for the remaining
    // symbols. Secret procedures must be skipped here, since PrintProcedureText would set an error
    // for them and so suppress the titles that follow.
    WordTreeWalk(WordTreeRoot, [](TValue symbol) {
        const TSymbol& s = Symbol(symbol);
        if (ErrorCode != 0 || s.Procedure == Nil || (s.Flags & SymbolSecret))
            return;
        if ((s.Flags & SymbolProcedureBuried) && ShowBuried == 0)
            return;
        PrintProcedureText(symbol);
    });
    return Nil;
}

// Refreshes when the workspace has changes and this symbol carries one of the given bits, so
// editing an unchanged item does not redraw the window.
void RefreshWhen(const TSymbol& symbol, uint16_t bits)
{
    if (WorkspaceChanged && (symbol.ChangeBits & bits))
        RefreshMemoryWindow();
}

// The item of edit made ready: a new variable, property list or procedure is
// created first. False on error.
bool PrepareEditItem(TValue item, char kind, TValue name)
{
    ProtectGuard guard(item, name);
    if (kind == ':') {
        TValue symbol = SymbolOfWord(name);
        // A symbol can exist without being a variable. It gets the empty word as its value unless
        // VariableBound says that it is already bound.
        if (symbol == Nil || (Symbol(symbol).Value == Nil && !(Symbol(symbol).ChangeBits & VariableBound))) {
            SetVariable(EmptyWord, getstring(name));
            RefreshMemoryWindow();
        } else {
            RefreshWhen(Symbol(symbol), ValueChanged | ValueNew);
        }
        // Looked up again because the first lookup may have given Nil before SetVariable ran.
        symbol = SymbolOfWord(name);
        // False here means that the box has taken over the edit, not that something failed;
        // EditItem then returns without opening the item editor.
        if (symbol != Nil && Symbol(symbol).Value != Nil && !IsArray(Symbol(symbol).Value) &&
            (Symbol(symbol).Flags & SymbolInBox) && EditHooks.EditVariableInBox && EditHooks.EditVariableInBox(name))
            return false;
        return true;
    }
    if (kind == '"') {
        TValue symbol = SymbolOfWord(name);
        if (symbol == Nil || Symbol(symbol).PropertyList == Nil) {
            if (symbol == Nil)
                symbol = InternSymbolOfWord(name);
            TSymbol& s = Symbol(symbol);
            // The new list is still Nil; the change bits alone record it until a pair is stored.
            s.PropertyList = Nil;
            s.ChangeBits |= PropertiesChanged | PropertiesNew;
            WorkspaceChanged = 1;
            ClearCodeAreaCache();
            RefreshMemoryWindow();
        } else {
            RefreshWhen(Symbol(symbol), PropertiesChanged | PropertiesNew);
        }
        return true;
    }
    const std::string text = getstring(name);
    // An existing procedure does not pass through DefineProcedure below, so the name, reserved and
    // running checks are made here for both cases, with the item as typed for the datum.
    if (CheckProcedureName(text)) {
        ErrorDatum = item;
        return false;
    }
    TValue symbol = SymbolOfWord(name);
    if (IsReservedWord(symbol)) {
        SetError(ReservedName, item);
        return false;
    }
    if (symbol != Nil && IsProcedureRunning(symbol)) {
        SetError(ProcedureRunning, item);
        return false;
    }
    if (symbol == Nil || Symbol(symbol).Procedure == Nil) {
        // For a primitive the generated names match its number of inputs and gathering flag, which
        // DefineProcedure demands.
        LocalRoot definition = DefaultInputNames(symbol);
        DefineProcedure(text, definition);
        if (ErrorCode != 0)
            return false;
        RefreshMemoryWindow();
    } else {
        RefreshWhen(Symbol(symbol), ProcedureChanged | ProcedureNew);
    }
    return true;
}

void EditItem(uint8_t count)
{
    if (CheckInputCount(count, 1, 2)) {
        for (unsigned n = 0; n < count; ++n)
            PopValue();
        return;
    }
    // The line number is the second input and so lies on top; with one input it is 0.
    const int32_t line = count == 2 ? PopIntegerInRange(0, LastEditLine) : 0;
    // Popped before ErrorCode is tested, so that a bad line number does not leave the item on the
    // stack.
    LocalRoot item = PopValue();
    if (ErrorCode != 0)
        return;
    if (LoadingSource) {
        ErrorCode = EditWhileLoading;
        return;
    }
    // [square] is treated like the word square. A longer list stays a list and goes on to the word
    // check.
    if (IsList(item) && !IsEmptyList(item) && Cell(item).Rest == Nil)
        item = Cell(item).First;
    if (CheckNonEmptyWord(item))
        return;
    const uint8_t first = FirstChar(item);
    // For :size the kind is ':' and the name is size; for square the kind is a space and the name
    // is the whole word.
    const char kind = first == ':' || first == '"' ? char(first) : ' ';
    LocalRoot name = kind == ' ' ? TValue(item) : WordButFirst(item);
    if (!PrepareEditItem(item, kind, name))
        return;
    // A missing hook counts as a refusal. An error set by the hook itself is kept, and
    // ItemEditorRefused is used when there is none.
    if (!EditHooks.EditItemByName || !EditHooks.EditItemByName(kind, name, static_cast<uint8_t>(line))) {
        ErrorDatum = item;
        if (ErrorCode == 0)
            ErrorCode = ItemEditorRefused;
    }
}

TValue edit(uint16_t, uint8_t count)
{
    EditItem(count);
    if (ErrorCode != 0 && EditHooks.ActivateMainWindow)
        EditHooks.ActivateMainWindow();
    return Nil;
}

}  // namespace

void PrintProcedureText(TValue name)
{
    if (CheckNonEmptyWord(name))
        return;
    const TValue symbol = SymbolOfWord(name);
    // Tested before the missing procedure, so a primitive that cannot be redefined gives
    // ReservedListing instead of NotAProcedure.
    if (IsReservedWord(symbol)) {
        SetError(ReservedListing, name);
        return;
    }
    if (symbol == Nil || Symbol(symbol).Procedure == Nil) {
        SetError(NotAProcedure, name);
        return;
    }
    const TValue definition = Symbol(symbol).Procedure;
    PrintTitleLine(symbol, Cell(definition).First);
    if (ListingMode == TitleOnly)
        return;
    // The layout bit applies to the body lines alone; the saved channel is put back before end is
    // printed. A new exit from the loop would have to restore it too.
    const uint8_t channel = OutputChannel;
    OutputChannel |= ChannelLayout;
    for (TValue cell = Cell(definition).Rest; cell != Nil; cell = Cell(cell).Rest) {
        PutOutputChar(' ');
        PrintValue(Cell(cell).First, false);
        PutNewline();
    }
    OutputChannel = channel;
    PutOutputString(KeywordEnd);
    PutNewline();
    PutNewline();
}

void PrintVariable(TValue name)
{
    if (CheckNonEmptyWord(name))
        return;
    const TValue symbol = SymbolOfWord(name);
    if (symbol == Nil || Symbol(symbol).Value == Nil) {
        SetError(VariableWithoutValue, name);
        return;
    }
    // Drops the bits outside the destination, and they are not restored on return.
    OutputChannel &= ChannelDestination;
    const TValue value = Symbol(symbol).Value;
    if (ToTextWindow()) {
        PutOutputChar(':');
        PrintWord(Symbol(symbol).Name);
        PutOutputString(MessageString(IsMessage));
        PrintValue(value, true);
        PutNewline();
        return;
    }
    // Leaves before the first character is written, so a value that cannot be written as source
    // leaves no partial line.
    if (IsArray(value) || ContainsArrayOrImage(value))
        return;
    PutOutputString(PrimitiveNameOfCode(CodeOf(TPrimitiveCode::Make), SelectSecondLanguage));
    PutOutputChar(' ');
    PrintQuotedItem(Symbol(symbol).Name);
    PutOutputChar(' ');
    PrintQuotedItem(value);
    PutNewline();
}

void PrintPropertiesByName(TValue name)
{
    if (CheckNonEmptyWord(name))
        return;
    const TValue symbol = SymbolOfWord(name);
    if (symbol == Nil || Symbol(symbol).PropertyList == Nil) {
        SetError(NoPropertyList, name);
        return;
    }
    PrintPropertiesOfWord(Symbol(symbol).Name, Symbol(symbol).PropertyList);
}

void PrintProcedureByName(std::string_view name, uint8_t mode)
{
    // The mode stays set after the call and applies to later calls of PrintProcedureText.
    ListingMode = mode;
    LocalRoot word = MakeWord(name);
    PrintProcedureText(word);
}

// A primitive with one input gives [[x]], one with three gives [[x1 x2 x3]], and a gathering one
// with a default of 2 gives [[x [2]]]. A word that is no primitive gives [[]].
TValue DefaultInputNames(TValue symbol)
{
    LocalRoot names;
    if (symbol != Nil && Symbol(symbol).Code != 0) {
        const unsigned inputs = Symbol(symbol).Inputs;
        if (Symbol(symbol).Flags & SymbolVariableInputs) {
            LocalRoot count = LongintToAtom(static_cast<int32_t>(inputs));
            // The first Cons makes [2]; the second makes that list an item of its own, so that
            // putting x in front gives [x [2]].
            LocalRoot gathering = Cons(0, count, Nil);
            gathering = Cons(0, gathering, Nil);
            LocalRoot x = MakeWord("x");
            names = Cons(0, x, gathering);
        } else if (inputs == 1) {
            LocalRoot x = MakeWord("x");
            names = Cons(0, x, Nil);
        } else {
            // Counts down because Cons adds at the front: x3, x2, x1 end up as x1 x2 x3. With 0
            // inputs names stays Nil.
            for (unsigned n = inputs; n > 0; --n) {
                LocalRoot x = MakeWord("x" + std::to_string(n));
                names = Cons(0, x, names);
            }
        }
    }
    LocalRoot inputs = NilToEmptyList(names);
    return Cons(0, inputs, Nil);
}

void InstallListingPrimitives()
{
    static constexpr TFileRow Rows[] = {
        {TPrimitiveCode::Edit, edit},
        {TPrimitiveCode::PrintOutTitles, pots},
        {TPrimitiveCode::PrintOut, po},
    };
    SetFileHandlers(Rows);
}

}  // namespace kestrando

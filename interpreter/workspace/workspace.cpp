/*
 * Carries out the workspace primitives on the symbols of the word tree, where one symbol holds a
 * value, a procedure and a property list side by side. DispatchWorkspacePrimitives takes a code
 * whose inputs lie on the value stack and runs the action for it. A change of a slot is noted in
 * the symbol's ChangeBits and in WorkspaceChanged, and RefreshMemoryWindow later turns those notes
 * into window updates and clears them. Whether an item is listed depends on its flags together
 * with ShowBuried, so the erasing code reads that state before it changes the flags. Services
 * outside the workspace are reached through hooks that may be unset.
 */
#include "interpreter/workspace/workspace.h"

#include <string>
#include <vector>

#include "interpreter/base/error_codes.h"
#include "interpreter/base/error_state.h"
#include "interpreter/errors/error_context.h"
#include "interpreter/heap/catch_frame.h"
#include "interpreter/heap/objects.h"
#include "interpreter/heap/roots.h"
#include "interpreter/heap/value_stack.h"
#include "interpreter/host/evaluator_hooks.h"
#include "interpreter/values/list_building.h"
#include "interpreter/values/number_arithmetic.h"
#include "interpreter/values/number_atoms.h"
#include "interpreter/values/typed_inputs.h"
#include "interpreter/values/value_predicates.h"
#include "interpreter/values/word_tree.h"
#include "interpreter/values/words.h"
#include "interpreter/vocabulary/primitive_codes.h"
#include "interpreter/vocabulary/primitive_table.h"
#include "interpreter/vocabulary/truth_words.h"

namespace kestrando {

// The direction for ChangeBuried: 1 buries, 0 unburies. It has to be set before a bury action
// runs.
uint8_t BuryMode = 0;
uint8_t CloseWithoutAsking = 0;
uint8_t PrimitivesRedefinable = 0;

// While these are null, the codes meant for them end in UnassignedPrimitive.
TValue (*PropertyListPrimitives)(uint16_t code, uint8_t count) = nullptr;
TValue (*OptionPrimitives)(uint16_t code, uint8_t count) = nullptr;
TWorkspaceHooks WorkspaceHooks;
TMemoryWindowService* MemoryWindowService = nullptr;

namespace {

constexpr uint8_t ProcedureList = 49;
constexpr uint8_t VariableList = 50;
constexpr uint8_t PropertyListList = 51;

void RefreshBox(TValue symbol)
{
    if (UpdateVariableBox && (Symbol(symbol).Flags & SymbolInBox))
        UpdateVariableBox(symbol);
}

// A secret procedure is hidden even while buried items are shown; variables and property lists
// have no such case.
bool ProcedureHidden(const TSymbol& s)
{
    return ((s.Flags & SymbolProcedureBuried) && !ShowBuried) || (s.Flags & SymbolSecret);
}

bool VariableHidden(const TSymbol& s) { return (s.Flags & SymbolVariableBuried) && !ShowBuried; }
bool PropertiesHidden(const TSymbol& s) { return (s.Flags & SymbolPropertiesBuried) && !ShowBuried; }

// Records the removal of a slot: both bits dropped when the slot was new and
// changed (and may be forgotten), else the changed bit set.
void RecordRemoval(TSymbol& s, uint16_t changed, uint16_t fresh, bool forgettable = true)
{
    // Both bits mean the slot was filled or unburied since the last refresh, so its coming and
    // going cancel out. A slot without both was there before, and its removal has to be reported.
    if (forgettable && (s.ChangeBits & (changed | fresh)) == (changed | fresh))
        s.ChangeBits &= ~(changed | fresh);
    else
        s.ChangeBits |= changed;
    WorkspaceChanged = 1;
}

void EraseProcedureAction(TValue word)
{
    if (CheckNonEmptyWord(word))
        return;
    const TValue symbol = SymbolOfWord(word);
    if (symbol == Nil || Symbol(symbol).Procedure == Nil) {
        // A word with a primitive code but no procedure gets its own error, as there is something
        // there but not an erasable one.
        SetError(symbol != Nil && Symbol(symbol).Code != 0 ? PrimitiveCannotBeErased : NoSuchProcedure, word);
        return;
    }
    if (IsProcedureRunning(symbol)) {
        SetError(EraseProcedureRunning, word);
        return;
    }
    TSymbol& s = Symbol(symbol);
    // Read before the flags are cleared below; afterwards a buried procedure would look visible
    // and its removal would be reported.
    const bool hidden = ProcedureHidden(s);
    s.Procedure = Nil;
    // The flags that belong to a primitive of the same name stay.
    s.Flags &= ~(SymbolProcedureBuried | SymbolSecret);
    if (s.Code == 0)
        s.Flags &= ~SymbolVariableInputs;
    if (!hidden)
        RecordRemoval(s, ProcedureChanged, ProcedureNew);
}

void EraseVariableAction(TValue word)
{
    if (CheckNonEmptyWord(word))
        return;
    const TValue symbol = SymbolOfWord(word);
    if (symbol == Nil || Symbol(symbol).Value == Nil) {
        SetError(VariableWithoutValue, word);
        return;
    }
    TSymbol& s = Symbol(symbol);
    const bool hidden = VariableHidden(s);
    s.Value = Nil;
    s.Flags &= ~SymbolVariableBuried;
    // A bound variable is listed even without a value, so its removal is not forgotten and leaves
    // the changed bit.
    if (!hidden)
        RecordRemoval(s, ValueChanged, ValueNew, !(s.ChangeBits & VariableBound));
    RefreshBox(symbol);
}

void ErasePropertiesAction(TValue word)
{
    if (CheckNonEmptyWord(word))
        return;
    const TValue symbol = SymbolOfWord(word);
    if (symbol == Nil || Symbol(symbol).PropertyList == Nil) {
        SetError(NoPropertyList, word);
        return;
    }
    TSymbol& s = Symbol(symbol);
    const bool hidden = PropertiesHidden(s);
    s.PropertyList = Nil;
    if (WorkspaceHooks.ClearCodeAreaCache)
        WorkspaceHooks.ClearCodeAreaCache();
    Symbol(symbol).Flags &= ~SymbolPropertiesBuried;
    if (!hidden)
        RecordRemoval(Symbol(symbol), PropertiesChanged, PropertiesNew);
}

// Sets or clears a buried flag as BuryMode asks and tells the memory window.
void ChangeBuried(TSymbol& s, uint8_t flag, uint16_t changed, uint16_t fresh)
{
    const bool buried = s.Flags & flag;
    // Already as asked, so no change bits are set and the window has nothing to do.
    if (buried == static_cast<bool>(BuryMode))
        return;
    if (BuryMode)
        s.Flags |= flag;
    else
        s.Flags &= ~flag;
    // With buried items shown the list keeps the same entries, so a repaint is enough and
    // ChangeBits stay untouched.
    if (ShowBuried) {
        WorkspaceChangedMore = 1;
        return;
    }
    // With buried items out of sight, burying works like a removal and unburying like a creation.
    // An item made since the last refresh has both bits; burying it drops the new bit and keeps
    // the changed one.
    if (BuryMode) {
        if ((s.ChangeBits & (changed | fresh)) == (changed | fresh))
            s.ChangeBits &= ~fresh;
        else
            s.ChangeBits |= changed;
    } else {
        s.ChangeBits |= changed | fresh;
    }
    WorkspaceChanged = 1;
}

// The symbol of a word whose slot must be filled, or nil with the error set.
using TSlotReader = TValue (*)(const TSymbol& s);
TValue ProcedureSlot(const TSymbol& s) { return s.Procedure; }
TValue ValueSlot(const TSymbol& s) { return s.Value; }
TValue PropertiesSlot(const TSymbol& s) { return s.PropertyList; }

TValue FilledSlotSymbol(TValue word, TSlotReader slot, uint16_t error)
{
    if (CheckNonEmptyWord(word))
        return Nil;
    const TValue symbol = SymbolOfWord(word);
    if (symbol == Nil || slot(Symbol(symbol)) == Nil) {
        SetError(error, word);
        return Nil;
    }
    return symbol;
}

void BuryProcedureAction(TValue word)
{
    const TValue symbol = FilledSlotSymbol(word, ProcedureSlot, NotAProcedure);
    // A secret procedure is left as it is, without an error.
    if (symbol != Nil && !(Symbol(symbol).Flags & SymbolSecret))
        ChangeBuried(Symbol(symbol), SymbolProcedureBuried, ProcedureChanged, ProcedureNew);
}

void BuryVariableAction(TValue word)
{
    const TValue symbol = FilledSlotSymbol(word, ValueSlot, VariableWithoutValue);
    if (symbol != Nil)
        ChangeBuried(Symbol(symbol), SymbolVariableBuried, ValueChanged, ValueNew);
}

void BuryPropertiesAction(TValue word)
{
    const TValue symbol = FilledSlotSymbol(word, PropertiesSlot, NoPropertyList);
    if (symbol != Nil)
        ChangeBuried(Symbol(symbol), SymbolPropertiesBuried, PropertiesChanged, PropertiesNew);
}

using TContentsAction = void (*)(TValue word);

// One item of the contents walk, sent by its first character.
void ContentsItem(TValue item, TContentsAction procedure, TContentsAction variable, TContentsAction properties)
{
    if (!IsWord(item) || IsArray(item) || !HasWordText(item)) {
        SetError(NotAWordOrArray, item);
        return;
    }
    // The item x means a procedure, :x a variable and "x a property list. NameList writes the same
    // marks, so a list of variable names can be handed back to erase or bury.
    const uint8_t first = FirstChar(item);
    if (first == ':')
        variable(WordButFirst(item));
    else if (first == '"')
        properties(WordButFirst(item));
    else
        procedure(item);
}

// Walks the count inputs where they lie on the value stack, in input order,
// then pops them all.
void ForEachContentsItem(uint8_t count, TContentsAction procedure, TContentsAction variable, TContentsAction properties)
{
    // The first input lies deepest, at count - 1; with a count of 0 the signed n starts at -1 and
    // nothing runs. An error stops the walk, but the items before it stay changed.
    for (int n = count - 1; n >= 0 && ErrorCode == 0; --n) {
        LocalRoot input = PeekValue(static_cast<unsigned>(n));
        if (IsList(input)) {
            for (LocalRoot cell(input); cell != Nil && Cell(cell).First != Nil && ErrorCode == 0;
                 cell = Cell(cell).Rest)
                ContentsItem(Cell(cell).First, procedure, variable, properties);
        } else {
            ContentsItem(input, procedure, variable, properties);
        }
    }
    // Pops after an error too, so the stack ends up the same either way.
    for (unsigned n = 0; n < count; ++n)
        PopValue();
}

void BuryEverything()
{
    // ChangeBuried reads this mode, and it stays at 1 afterwards; bury and unbury set it afresh
    // before they use it.
    BuryMode = 1;
    WordTreeWalk(WordTreeRoot, [](TValue symbol) {
        TSymbol& s = Symbol(symbol);
        if (s.Procedure != Nil && !(s.Flags & SymbolSecret))
            ChangeBuried(s, SymbolProcedureBuried, ProcedureChanged, ProcedureNew);
        if (s.Value != Nil)
            ChangeBuried(s, SymbolVariableBuried, ValueChanged, ValueNew);
        if (s.PropertyList != Nil)
            ChangeBuried(s, SymbolPropertiesBuried, PropertiesChanged, PropertiesNew);
    });
}

void SetBury(TValue input)
{
    bool hide = false;
    if (!ReadTruthWord(input, hide))
        return;
    // True asks to hide, which is ShowBuried 0. A setting that already matches leaves the
    // workspace unmarked.
    if (ShowBuried == (hide ? 0 : 1))
        return;
    // Buried items are about to appear in the lists or vanish from them, so their filled slots are
    // marked changed; the next refresh decides by the new ShowBuried which of the two it is.
    WordTreeWalk(WordTreeRoot, [](TValue symbol) {
        TSymbol& s = Symbol(symbol);
        if ((s.Flags & SymbolProcedureBuried) && s.Procedure != Nil)
            s.ChangeBits |= ProcedureChanged;
        if ((s.Flags & SymbolVariableBuried) && s.Value != Nil)
            s.ChangeBits |= ValueChanged;
        if ((s.Flags & SymbolPropertiesBuried) && s.PropertyList != Nil)
            s.ChangeBits |= PropertiesChanged;
    });
    WorkspaceChanged = 1;
    ShowBuried = hide ? 0 : 1;
    if (WorkspaceHooks.ShowBuriedChanged)
        WorkspaceHooks.ShowBuriedChanged();
}

enum class TNameForm { Plain, Colon, Quote };

// A list of the names of the symbols that pass the test, in ascending order.
template <typename Test> TValue NameList(Test test, TNameForm form, TValue tail = Nil)
{
    std::vector<TValue> symbols;
    WordTreeWalk(WordTreeRoot, [&](TValue symbol) {
        if (test(Symbol(symbol)))
            symbols.push_back(symbol);
    });
    LocalRoot result(tail);
    // Consing from the last symbol to the first keeps the order of the walk: a and b with the tail
    // [c] give [a b c].
    for (auto it = symbols.rbegin(); it != symbols.rend(); ++it) {
        TValue word = Symbol(*it).Name;
        if (form != TNameForm::Plain)
            word = MakePrefixedWord(form == TNameForm::Colon ? ':' : '"', static_cast<uint16_t>(WordLength(word) + 1),
                                    word);
        result = Cons(0, word, result);
    }
    return result;
}

TValue IncrementVariable(uint16_t code, uint8_t count)
{
    if (CheckInputCount(count, 1, 2)) {
        for (unsigned n = 0; n < count; ++n)
            PopValue();
        return Nil;
    }
    // The amount was pushed last, so it comes off first; without one the step stays 1.
    LocalRoot amount = count == 2 ? PopValue() : Nil;
    LocalRoot name = PopValue();
    if (CheckNonEmptyWord(name))
        return Nil;
    const TValue symbol = SymbolOfWord(name);
    if (symbol == Nil || Symbol(symbol).Value == Nil) {
        SetError(VariableWithoutValue, name);
        return Nil;
    }
    TNumberBuffer value;
    TNumberBuffer step = IntegerNumber(1);
    if (!WordToNumber(Symbol(symbol).Value, value)) {
        SetError(NotANumber, Symbol(symbol).Value);
        return Nil;
    }
    if (count == 2 && !WordToNumber(amount, step)) {
        SetError(NotANumber, amount);
        return Nil;
    }
    if (code == CodeOf(TPrimitiveCode::Increment))
        AddNumbers(value, step);
    else
        SubtractNumbers(value, step);
    // Nothing has been stored up to here, so a failure leaves the variable with its old value. A
    // value of 5 with a step of 2 becomes 7 or 3.
    if (ErrorCode != 0)
        return Nil;
    const TValue result = NumberToAtom(value);
    Symbol(symbol).Value = result;
    // The slot was already filled, so the new bit is not set.
    Symbol(symbol).ChangeBits |= ValueChanged;
    WorkspaceChanged = 1;
    RefreshBox(symbol);
    return Nil;
}

// name?, defined?, primitive?: the truth of a test on the word's symbol.
template <typename Test> TValue SymbolTest(Test test)
{
    LocalRoot word = PopValue();
    if (CheckNonEmptyWord(word))
        return Nil;
    const TValue symbol = SymbolOfWord(word);
    // A word without a symbol is answered with false; the question does not create one.
    return TruthWord(symbol != Nil && test(Symbol(symbol)));
}

TValue Bye(uint16_t code, uint8_t count)
{
    if (!WorkspaceHooks.CloseMainWindow)
        return UnassignedPrimitive(code, count);
    if (CheckInputCount(count, 0, 1)) {
        for (unsigned n = 0; n < count; ++n)
            PopValue();
        return Nil;
    }
    if (count == 1) {
        bool ask = true;
        if (!ReadTruthWord(PopValue(), ask))
            return Nil;
        if (!ask)
            CloseWithoutAsking = 1;
    }
    WorkspaceHooks.CloseMainWindow();
    return Nil;
}

TValue RunWorkspacePrimitive(uint16_t code, uint8_t count)
{
    switch (static_cast<TPrimitiveCode>(code)) {
    case TPrimitiveCode::Make:
    case TPrimitiveCode::Name: {
        // For make the name comes first and the value last, for name the other way round; the
        // stack gives up the last input first.
        const TValue last = PopValue();
        const TValue before = PopValue();
        const bool make = code == CodeOf(TPrimitiveCode::Make);
        // A name that is its symbol already needs no allocation, so nothing needs protecting.
        CheckProtectRoom(4);
        if (const TValue symbol = make ? before : last; symbol != Nil && TagOf(symbol) == TTag::Symbol) {
            if (!CheckNonEmptyWord(symbol))
                SetSymbolValue(symbol, make ? last : before);
            return Nil;
        }
        LocalRoot second(last);
        LocalRoot first(before);
        LocalRoot name(make ? first : second);
        LocalRoot value(make ? second : first);
        if (CheckNonEmptyWord(name))
            return Nil;
        // The word may be new to the tree, so it is entered here; the primitives that only read
        // use SymbolOfWord, which does not enter it.
        const TValue symbol = InternSymbolOfWord(name);
        SetSymbolValue(symbol, value);
        return Nil;
    }
    case TPrimitiveCode::Erase:
        ForEachContentsItem(count, EraseProcedureAction, EraseVariableAction, ErasePropertiesAction);
        return Nil;
    case TPrimitiveCode::EraseAll:
        if (WorkspaceHooks.InsideTellLevel && WorkspaceHooks.InsideTellLevel()) {
            SetError(InsideAsk, Nil);
            return Nil;
        }
        EraseAll(true);
        return Nil;
    case TPrimitiveCode::NameP:
        return SymbolTest([](const TSymbol& s) { return s.Value != Nil; });
    case TPrimitiveCode::DefinedP:
        return SymbolTest([](const TSymbol& s) { return s.Procedure != Nil; });
    case TPrimitiveCode::PrimitiveP:
        return SymbolTest([](const TSymbol& s) { return s.Code != 0; });
    case TPrimitiveCode::Increment:
    case TPrimitiveCode::Decrement:
        return IncrementVariable(code, count);
    case TPrimitiveCode::Bury:
    case TPrimitiveCode::Unbury:
        BuryMode = code == CodeOf(TPrimitiveCode::Bury) ? 1 : 0;
        ForEachContentsItem(count, BuryProcedureAction, BuryVariableAction, BuryPropertiesAction);
        return Nil;
    case TPrimitiveCode::Thing: {
        LocalRoot word = PopValue();
        if (CheckNonEmptyWord(word))
            return Nil;
        const TValue symbol = SymbolOfWord(word);
        if (symbol == Nil || Symbol(symbol).Value == Nil) {
            SetError(VariableWithoutValue, word);
            return Nil;
        }
        return Symbol(symbol).Value;
    }
    case TPrimitiveCode::Bye:
        return Bye(code, count);
    case TPrimitiveCode::Procedures:
        return NilToEmptyList(ProcedureNames());
    case TPrimitiveCode::Names:
        return NilToEmptyList(VariableNames());
    case TPrimitiveCode::Properties:
        return NilToEmptyList(PropertyListNames());
    case TPrimitiveCode::BuryAll:
        BuryEverything();
        return Nil;
    case TPrimitiveCode::Buried:
        return NilToEmptyList(BuriedNames());
    case TPrimitiveCode::SetBury:
        SetBury(PopValue());
        return Nil;
    case TPrimitiveCode::SetLogo:
    case TPrimitiveCode::Logo:
        return OptionPrimitives ? OptionPrimitives(code, count) : UnassignedPrimitive(code, count);
    default:
        // Codes not handled above go to the property-list handler, or count as unassigned when
        // none is installed.
        return PropertyListPrimitives ? PropertyListPrimitives(code, count) : UnassignedPrimitive(code, count);
    }
}

}  // namespace

TValue InternSymbolOfWord(TValue word)
{
    if (word != Nil && TagOf(word) == TTag::Symbol)
        return word;
    // An array cannot name a symbol. The jump takes the place of a nil answer, and make uses the
    // result without testing it for nil.
    if (IsArray(word)) {
        SetError(NotAnArray, word);
        JumpToCatchFrame(99);
    }
    return InternWord(getstring(word));
}

TValue InternWord(std::string_view name)
{
    TValue symbol = Nil;
    WordTreeInsert(WordTreeRoot, name, symbol);
    return symbol;
}

// Lookup only: nil means that the word is not in the tree, and the primitives here turn that into
// their own error or into false.
TValue SymbolOfWord(TValue word)
{
    if (word != Nil && TagOf(word) == TTag::Symbol)
        return word;
    return WordTreeFind(WordTreeRoot, word);
}

TValue FindWord(std::string_view name) { return WordTreeFindString(WordTreeRoot, name); }
TValue FindWordC(const char* name) { return WordTreeFindCString(WordTreeRoot, name); }

// The view points into buffer, so it is good only as long as the caller keeps buffer alive and
// unchanged.
std::string_view SymbolNameText(TValue symbol, std::string& buffer)
{
    buffer = getstring(Symbol(symbol).Name);
    return buffer;
}

void SetSymbolValue(TValue symbol, TValue value)
{
    TSymbol& s = Symbol(symbol);
    // Depends on the old value, so it has to come before the assignment. Filling an empty slot
    // also sets the new bit, which lets RecordRemoval cancel a variable that comes and goes
    // between two refreshes.
    s.ChangeBits |= s.Value == Nil ? (ValueChanged | ValueNew) : ValueChanged;
    WorkspaceChanged = 1;
    s.Value = value;
    RefreshBox(symbol);
}

TValue SetVariable(TValue value, std::string_view name)
{
    // Held because InternWord may have to make a new symbol before the value is stored.
    LocalRoot held(value);
    const TValue symbol = InternWord(name);
    SetSymbolValue(symbol, held);
    return symbol;
}

bool IsWorkspaceEmpty()
{
    bool empty = true;
    WordTreeWalk(WordTreeRoot, [&](TValue symbol) {
        const TSymbol& s = Symbol(symbol);
        // Hidden items do not count, so a workspace with only buried or secret ones is empty while
        // ShowBuried is 0; with ShowBuried set, the buried ones count again.
        if ((s.Value != Nil && !VariableHidden(s)) || (s.Procedure != Nil && !ProcedureHidden(s)) ||
            (s.PropertyList != Nil && !PropertiesHidden(s)))
            empty = false;
    });
    return empty;
}

void EraseVariable(TValue word) { EraseVariableAction(word); }

void BuryVariable(TValue word)
{
    // The mode is shared with the bury and unbury primitives, so the old one is put back
    // afterwards.
    const uint8_t mode = BuryMode;
    BuryMode = 1;
    BuryVariableAction(word);
    BuryMode = mode;
}

// Unlike the erase action, this is silent when there is no procedure and does not ask whether it
// is running. Template procedures are removed this way.
void EraseProcedureByName(std::string_view name)
{
    const TValue symbol = FindWord(name);
    if (symbol == Nil || Symbol(symbol).Procedure == Nil)
        return;
    TSymbol& s = Symbol(symbol);
    const bool hidden = ProcedureHidden(s);
    s.Procedure = Nil;
    s.Flags &= ~(SymbolProcedureBuried | SymbolSecret);
    if (s.Code == 0)
        s.Flags &= ~SymbolVariableInputs;
    if (!hidden)
        RecordRemoval(s, ProcedureChanged, ProcedureNew);
}

TValue ProcedureNames()
{
    return NameList([](const TSymbol& s) { return s.Procedure != Nil && !ProcedureHidden(s); }, TNameForm::Plain);
}

TValue VariableNames()
{
    return NameList([](const TSymbol& s) { return s.Value != Nil && !VariableHidden(s); }, TNameForm::Colon);
}

TValue PropertyListNames()
{
    return NameList([](const TSymbol& s) { return s.PropertyList != Nil && !PropertiesHidden(s); }, TNameForm::Quote);
}

TValue BuriedNames()
{
    // Built from the back, each list serving as the tail of the next, so the result runs
    // procedures, variables, property lists. ShowBuried plays no part here.
    LocalRoot properties = NameList(
        [](const TSymbol& s) { return s.PropertyList != Nil && (s.Flags & SymbolPropertiesBuried); }, TNameForm::Quote);
    LocalRoot variables = NameList([](const TSymbol& s) { return s.Value != Nil && (s.Flags & SymbolVariableBuried); },
                                   TNameForm::Colon, properties);
    return NameList(
        [](const TSymbol& s) {
            return s.Procedure != Nil && (s.Flags & SymbolProcedureBuried) && !(s.Flags & SymbolSecret);
        },
        TNameForm::Plain, variables);
}

TValue DispatchWorkspacePrimitives(uint16_t code, uint8_t count)
{
    const TValue result = RunWorkspacePrimitive(code, count);
    // Keeps the code noted first, so a primitive that has already been recorded as failed is not
    // replaced.
    if (ErrorCode != 0 && FailedPrimitive == 0)
        FailedPrimitive = code;
    return result;
}

void EraseAll(bool full)
{
    PrimitivesRedefinable = 0;
    // Takes buried and secret items too. The hidden tests have to come before the flags are
    // cleared further down, or the removal of items that were not listed would be reported as
    // well.
    WordTreeWalk(WordTreeRoot, [](TValue symbol) {
        TSymbol& s = Symbol(symbol);
        if (s.Value != Nil) {
            if (!VariableHidden(s))
                RecordRemoval(s, ValueChanged, ValueNew);
            s.Value = Nil;
        }
        if (s.Procedure != Nil) {
            if (!ProcedureHidden(s))
                RecordRemoval(s, ProcedureChanged, ProcedureNew);
            s.Procedure = Nil;
            if (s.Code == 0)
                s.Flags &= ~SymbolVariableInputs;
        }
        if (s.PropertyList != Nil) {
            if (!PropertiesHidden(s))
                RecordRemoval(s, PropertiesChanged, PropertiesNew);
            s.PropertyList = Nil;
        }
        // RefreshBox would find the box flag already cleared, so the flag is remembered and the
        // hook called directly.
        const bool boxed = s.Flags & SymbolInBox;
        s.Flags &=
            ~(SymbolProcedureBuried | SymbolVariableBuried | SymbolPropertiesBuried | SymbolSecret | SymbolInBox);
        if (boxed && UpdateVariableBox)
            UpdateVariableBox(symbol);
    });
    if (WorkspaceHooks.ClearCodeAreaCache)
        WorkspaceHooks.ClearCodeAreaCache();
    if (WorkspaceHooks.ResetAll)
        WorkspaceHooks.ResetAll(full);
}

void RefreshMemoryWindow()
{
    // Calls into the window may lead back here; the guard turns such a nested refresh into
    // nothing.
    static bool refreshing = false;
    if (refreshing || !MemoryWindowService)
        return;
    refreshing = true;
    TMemoryWindowService& window = *MemoryWindowService;
    if (WorkspaceChanged) {
        window.BeginUpdate();
        // After this walk, a handled bit found set below was put there by UpdateList or a later
        // window call, and its slot is skipped.
        WordTreeWalk(WordTreeRoot, [](TValue symbol) {
            Symbol(symbol).ChangeBits &= ~(ProcedureHandled | VariableHandled | PropertiesHandled);
        });
        window.UpdateList();
        WordTreeWalk(WordTreeRoot, [&window](TValue symbol) {
            struct TSlot {
                uint16_t handled;
                uint16_t changed;
                uint8_t list;
            };
            static constexpr TSlot slots[] = {
                {ProcedureHandled, ProcedureChanged, ProcedureList},
                {VariableHandled, ValueChanged, VariableList},
                {PropertiesHandled, PropertiesChanged, PropertyListList},
            };
            for (const TSlot& slot : slots) {
                const TSymbol& s = Symbol(symbol);
                if (s.ChangeBits & slot.handled)
                    continue;
                // A bound variable counts as present even with an empty value slot.
                bool shown = false;
                if (slot.list == ProcedureList)
                    shown = s.Procedure != Nil && !ProcedureHidden(s);
                else if (slot.list == VariableList)
                    shown = (s.Value != Nil || (s.ChangeBits & VariableBound)) && !VariableHidden(s);
                else
                    shown = s.PropertyList != Nil && !PropertiesHidden(s);
                // A visible item is added whether or not it changed; a hidden or missing one
                // matters only if it changed, for instance when it was just erased or buried.
                if (shown) {
                    window.AddItem(slot.list, symbol);
                    if (slot.list != VariableList)
                        window.ForgetCachedEntry(slot.list, symbol);
                } else if (s.ChangeBits & slot.changed) {
                    window.RefreshItemView(slot.list, symbol);
                }
            }
            // Drops the changed and new bits, so from now on these slots count as old; being bound
            // is not a change and stays.
            Symbol(symbol).ChangeBits &= VariableBound | ProcedureHandled | VariableHandled | PropertiesHandled;
        });
        WorkspaceChanged = 0;
        window.EndUpdate();
    }
    // ChangeBuried sets this while buried items are shown. It is cleared before the repaint, so a
    // change made during the repaint waits for the next refresh.
    if (WorkspaceChangedMore) {
        WorkspaceChangedMore = 0;
        window.RepaintList();
    }
    refreshing = false;
}

}  // namespace kestrando

// The evaluator's reading of the next item of an instruction list, with the symbol cache.
#include "interpreter/base/error_codes.h"
#include "interpreter/base/error_state.h"
#include "interpreter/evaluator/evaluator.h"
#include "interpreter/evaluator/evaluator_machine.h"
#include "interpreter/reader/token_classes.h"
#include "interpreter/values/number_atoms.h"
#include "interpreter/values/number_parse.h"
#include "interpreter/values/value_predicates.h"
#include "interpreter/values/words.h"
#include "interpreter/vocabulary/action_tables.h"
#include "interpreter/vocabulary/primitive_codes.h"
#include "interpreter/workspace/workspace.h"

namespace kestrando {

namespace {

bool IsPrefixedWord(TValue v) { return TagOf(v) == TTag::PrefixedWord; }

// Accepts a text atom that spells a number; Nil is ruled out before its tag is read.
bool IsNumberTextAtom(TValue atom)
{
    return atom != Nil && TagOf(atom) == TTag::Atom && Atom(atom).Kind == TextKind && IsNumberText(TextAtomView(atom));
}

// An atom ReadInstructionItem takes as a literal as it stands: an array or a number.
bool IsLiteralAtom(TValue atom)
{
    // An array's Kind is ArrayKind plus its number of items, so the comparison takes in arrays of
    // any length, the empty one included.
    const uint8_t kind = Atom(atom).Kind;
    return kind >= ArrayKind || kind == IntegerKind || kind == RealKind || IsNumberTextAtom(atom);
}

// Points a prefixed word at the symbol, so that later runs skip the lookup.
void CacheSymbol(TValue word, uint8_t prefix, TValue symbol)
{
    TPrefixedWord& p = PrefixedWord(word);
    p.Prefix = prefix;
    p.Word = symbol;
    // One more than the name, for the prefix character: :size counts 5.
    p.PrintedLength = static_cast<uint16_t>(WordLength(Symbol(symbol).Name) + 1);
}

}  // namespace

// Settles what the item just read means after the one before it, by looking up PrevClass and Class
// in ItemActionTable. Code and Inputs must be set by then. Unless the inputs end here, it also
// moves CurrentCell on, even when it reports an error.
inline bool TEvaluator::ClassifyItem()
{
    Class = TokenClassOf(Code);
    // Nothing needs to follow a name that takes no inputs, so it counts as complete.
    if (Class == ClassPrefix && Inputs == 0)
        Class = ClassComplete;
    const uint8_t action = ItemActionTable[PrevClass & 15][Class & 15];
    // CurrentCell stays where it is, so the same item is read again by the next call, then with
    // ClassEndOfInputs before it.
    if (action == ItemEndInputs) {
        Code = EndOfInputsCode;
        Class = ClassEndOfInputs;
        PrevClass = ClassEndOfInputs;
        return true;
    }
    bool result = true;
    if (action == ItemMakeSign) {
        Class = ClassSign;
        Inputs = 1;
        Code = Code == PlusCode ? UnaryPlusCode : UnaryMinusCode;
    } else if (action != ItemNothing) {
        SetError(ItemActionErrors[action], Nil);
        result = false;
    }
    if (CurrentCell != Nil)
        CurrentCell = Cell(CurrentCell).Rest;
    PrevClass = Class;
    return result;
}

// The item of the current cell read as the literal value.
inline bool TEvaluator::TakeLiteralItem(TValue value)
{
    LastCell = CurrentCell;
    Item = value;
    Inputs = 0;
    Code = LiteralCode;
    return ClassifyItem();
}

// Handles without a lookup the items whose words already hold their symbols, and hands the rest to
// ReadInstructionItem. No member is changed before such a handover, so the full read starts from
// the same state.
bool TEvaluator::NextInstructionItem()
{
    // The common items read before: a procedure or primitive name that holds its symbol, a
    // variable or quoted name whose word holds its symbol, a list, a number.
    if (CurrentCell == Nil)
        return ReadInstructionItem();
    const TValue item = Cell(CurrentCell).First;
    if (item == Nil)
        return ReadInstructionItem();
    const TTag tag = TagOf(item);
    if (tag == TTag::Symbol) {
        const TSymbol& s = Symbol(item);
        if (s.Procedure == Nil && s.Code == 0)
            return ReadInstructionItem();
        LastCell = CurrentCell;
        Item = item;
        Inputs = s.Inputs;
        // A procedure hides a primitive of the same name unless PrimitivesFirstDepth is nonzero.
        Code = s.Procedure != Nil && PrimitivesFirstDepth == 0 ? ProcedureCallCode : s.Code;
        return ClassifyItem();
    }
    TValue value = item;
    if (tag == TTag::PrefixedWord) {
        // A variable, a quoted name, a number word as the reader makes it.
        const TPrefixedWord word = PrefixedWord(item);
        if (word.Prefix == ':') {
            // A variable without a value goes to the full read, which raises the error.
            if (word.Word == Nil || TagOf(word.Word) != TTag::Symbol || Symbol(word.Word).Value == Nil)
                return ReadInstructionItem();
            value = Symbol(word.Word).Value;
        } else if (word.Prefix == '"') {
            if (word.Word == Nil || TagOf(word.Word) != TTag::Symbol)
                return ReadInstructionItem();
            value = word.Word;
        } else {
            // Only prefix 0 can pass as a number there; a word with another prefix goes on to
            // ReadInstructionItem.
            return ReadNumberItem();
        }
    } else if (tag == TTag::Atom) {
        return ReadNumberItem();
    } else if (tag != TTag::ListCell) {
        return ReadInstructionItem();
    }
    return TakeLiteralItem(value);
}

// An atom or a prefixed word without prefix: a number as it stands, or what ReadInstructionItem reads.
bool TEvaluator::ReadNumberItem()
{
    const TValue item = Cell(CurrentCell).First;
    const bool literal = TagOf(item) == TTag::Atom
                             ? IsLiteralAtom(item)
                             : PrefixedWord(item).Prefix == 0 && IsNumberTextAtom(PrefixedWord(item).Word);
    if (!literal)
        return ReadInstructionItem();
    return TakeLiteralItem(item);
}

// The full read: finds the item's symbol or value, stores some of the symbols it finds in the list
// for later runs, and leaves the classing to ClassifyItem. Starting a line and failing are the two
// cases that bypass ClassifyItem.
bool TEvaluator::ReadInstructionItem()
{
    Inputs = 0;
    Class = 0;
    Item = Nil;
    bool result = true;

    const auto beginLine = [this] {
        Code = LineFrame;
        Class = ClassBody;
        PrevClass = ClassBody;
        CurrentCell = Cell(Lines).First;
        Lines = Cell(Lines).Rest;
    };

    if (CurrentCell == Nil || Cell(CurrentCell).First == Nil) {
        // The end of a line is delivered as an item of its own first; only when PrevClass shows
        // that this has happened does the next call take the following line from Lines.
        if (PrevClass == ClassEndOfLine && Lines != Nil) {
            beginLine();
            return true;
        }
        Code = EndOfLineCode;
    } else {
        Item = Cell(CurrentCell).First;
        LastCell = CurrentCell;
        Code = LiteralCode;
        TValue symbol = Nil;
        bool name = false;
        const TTag tag = TagOf(Item);
        // A prefixed word's prefix is its first character; such a word is no number.
        const uint8_t prefix = tag == TTag::PrefixedWord ? PrefixedWord(Item).Prefix : 0;
        if (tag == TTag::Symbol) {
            symbol = Item;
            name = true;
        } else if (prefix == 0 &&
                   ((tag != TTag::Atom && tag != TTag::PrefixedWord) || IsArray(Item) || IsNumber(Item))) {
            // a literal as it stands
        } else {
            const uint8_t first = prefix != 0 ? prefix : FirstChar(Item);
            if (first == ';') {
                if (PrevClass == ClassEndOfLine && Lines != Nil) {
                    beginLine();
                    return true;
                }
                Code = EndOfLineCode;
                Item = Nil;
                // What follows the semicolon on the line is skipped, so later calls find the line
                // at its end.
                CurrentCell = Nil;
            } else if (first == '"') {
                const TValue word = Item;
                Item = WordButFirst(word);
                const uint16_t topCode = TopFrame().Code;
                // The symbol is stored only under these three primitives, while Taken and Pending
                // in their frame are zero. With IgnoreCase the spelling must match exactly too: a
                // stored symbol supplies its own Name, so "Size would turn into "size if that were
                // how the symbol is spelled.
                if (IsPrefixedWord(word) &&
                    (topCode == CodeOf(TPrimitiveCode::Make) || topCode == CodeOf(TPrimitiveCode::Increment) ||
                     topCode == CodeOf(TPrimitiveCode::Decrement)) &&
                    TopFrame().Taken == 0 && TopFrame().Pending == 0 && Item != Nil && TagOf(Item) != TTag::Symbol) {
                    const TValue found = SymbolOfWord(Item);
                    if (found != Nil && (!IgnoreCase || CompareWordsExact(Symbol(found).Name, Item) == 0))
                        CacheSymbol(word, '"', found);
                }
            } else if (first == ':') {
                const TValue word = Item;
                TValue inner = Nil;
                if (IsPrefixedWord(word))
                    inner = PrefixedWord(word).Word;
                if (inner == Nil || TagOf(inner) != TTag::Symbol) {
                    inner = WordButFirst(word);
                    symbol = SymbolOfWord(inner);
                    // Stored even when the variable has no value yet, so that a later read can
                    // skip SymbolOfWord.
                    if (symbol != Nil && IsPrefixedWord(word))
                        CacheSymbol(word, ':', symbol);
                } else {
                    symbol = inner;
                }
                if (symbol == Nil || Symbol(symbol).Value == Nil) {
                    SetError(VariableWithoutValue, symbol != Nil ? Symbol(symbol).Name : inner);
                    result = false;
                } else {
                    Item = Symbol(symbol).Value;
                }
            } else {
                symbol = SymbolOfWord(Item);
                name = true;
            }
        }
        if (name) {
            // A symbol may exist just as the name of a variable; without a procedure or a code it
            // cannot be run.
            if (symbol == Nil || (Symbol(symbol).Procedure == Nil && Symbol(symbol).Code == 0)) {
                SetError(NotAProcedure, Item);
                result = false;
                Code = 0;
            } else {
                // Puts the symbol itself in the list, so that NextInstructionItem can take its
                // short way here next time. This waits until the name is known to be runnable.
                if (Item != symbol)
                    Cell(CurrentCell).First = symbol;
                const TSymbol& s = Symbol(symbol);
                Inputs = s.Inputs;
                Code = s.Code;
                if (s.Procedure != Nil && PrimitivesFirstDepth == 0)
                    Code = ProcedureCallCode;
                Item = symbol;
            }
        }
    }

    // CurrentCell and PrevClass keep their values after a failure, so CurrentCell still points at
    // the item at fault.
    if (!result) {
        Class = TokenClassOf(Code);
        if (Class == ClassPrefix && Inputs == 0)
            Class = ClassComplete;
        return false;
    }
    return ClassifyItem();
}

}  // namespace kestrando

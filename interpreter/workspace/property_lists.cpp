/*
 * Keeps the properties of a word on its symbol as one flat list in which keys and values
 * alternate, so walks advance two cells at a time. Changes build new front cells and share the
 * unchanged tail instead of altering cells, so a list handed out earlier keeps its contents.
 * StoreList and RemoveProperty write the list and also record the change bits, set
 * WorkspaceChanged and clear the code area cache; new code that changes a list should go through
 * them. The dispatcher pops and checks the inputs, and the public functions can also be called
 * directly by name.
 */
#include "interpreter/workspace/property_lists.h"

#include <string>

#include "interpreter/base/error_codes.h"
#include "interpreter/base/error_state.h"
#include "interpreter/heap/objects.h"
#include "interpreter/heap/roots.h"
#include "interpreter/heap/value_stack.h"
#include "interpreter/output/output_channels.h"
#include "interpreter/output/printer.h"
#include "interpreter/values/list_building.h"
#include "interpreter/values/sub_items.h"
#include "interpreter/values/typed_inputs.h"
#include "interpreter/values/value_predicates.h"
#include "interpreter/values/word_tree.h"
#include "interpreter/values/words.h"
#include "interpreter/vocabulary/primitive_codes.h"
#include "interpreter/vocabulary/primitive_names.h"
#include "interpreter/workspace/workspace.h"
#include "texts/ui_strings.h"

namespace kestrando {

namespace {

constexpr uint16_t PairTextIs = 405;
constexpr uint16_t KeyWithoutValue = 406;

// Compares texts, not handles, so two separately built words with equal text are the same key.
bool SameKey(TValue a, TValue b) { return CompareWordTexts(a, b) == 0; }

void ClearCodeAreaCache()
{
    if (WorkspaceHooks.ClearCodeAreaCache)
        WorkspaceHooks.ClearCodeAreaCache();
}

// Stores the list in the symbol with the change bits of a new or changed list.
void StoreList(TValue symbol, TValue list)
{
    TSymbol& s = Symbol(symbol);
    // A buried property list counts as known even while it is Nil, so filling it marks a change
    // and not a new list.
    const bool known = s.PropertyList != Nil || (s.Flags & SymbolPropertiesBuried);
    s.ChangeBits |= known ? PropertiesChanged : (PropertiesChanged | PropertiesNew);
    s.PropertyList = list;
    WorkspaceChanged = 1;
    ClearCodeAreaCache();
}

bool EmptyName(std::string_view name)
{
    if (!name.empty())
        return false;
    SetError(EmptyWordGiven, EmptyWord);
    return true;
}

// Nil covers both an unknown word and a word without properties; the callers turn either into an
// empty list.
TValue PropertyListOf(TValue name)
{
    const TValue symbol = SymbolOfWord(name);
    if (symbol == Nil)
        return Nil;
    return Symbol(symbol).PropertyList;
}

TValue RemoveProperty(TValue name, TValue key)
{
    const TValue symbol = SymbolOfWord(name);
    if (symbol == Nil || Symbol(symbol).PropertyList == Nil)
        return Nil;
    const TValue list = PlistWithout(symbol, key);
    TSymbol& s = Symbol(symbol);
    // An emptied list is stored as Nil, because the tests for a missing property list compare with
    // Nil.
    s.PropertyList = IsEmptyList(list) ? Nil : list;
    // A list that is marked new and is now empty leaves nothing to record, so both bits are
    // cleared. One without the new bit keeps PropertiesChanged, which is also set when the key was
    // not found.
    if (s.PropertyList == Nil &&
        (s.ChangeBits & (PropertiesChanged | PropertiesNew)) == (PropertiesChanged | PropertiesNew))
        s.ChangeBits &= ~(PropertiesChanged | PropertiesNew);
    else
        s.ChangeBits |= PropertiesChanged;
    WorkspaceChanged = 1;
    ClearCodeAreaCache();
    return Nil;
}

void PrintAllPropertyLists()
{
    WordTreeWalk(WordTreeRoot, [](TValue symbol) {
        const TSymbol& s = Symbol(symbol);
        // Buried lists are passed over unless ShowBuried is set.
        if (s.PropertyList == Nil || ((s.Flags & SymbolPropertiesBuried) && !ShowBuried))
            return;
        PrintPropertiesOfWord(s.Name, s.PropertyList);
    });
}

// Used where the inputs are ignored: they must still leave the stack.
void PopAll(uint8_t count)
{
    for (unsigned n = 0; n < count; ++n)
        PopValue();
}

}  // namespace

TValue DispatchPropertyListPrimitives(uint16_t code, uint8_t count)
{
    switch (static_cast<TPrimitiveCode>(code)) {
    case TPrimitiveCode::GetProperty: {
        // Inputs come off in reverse order, the last one first. They are popped before the checks
        // so that a refused call leaves none behind.
        LocalRoot key = PopValue();
        LocalRoot name = PopValue();
        if (CheckNonEmptyWord(name) || CheckNonEmptyWord(key))
            return Nil;
        return PlistLookup(PropertyListOf(name), key);
    }
    case TPrimitiveCode::PropertyList: {
        const TValue name = PopValue();
        if (CheckNonEmptyWord(name))
            return Nil;
        return NilToEmptyList(PropertyListOf(name));
    }
    case TPrimitiveCode::PutProperty: {
        LocalRoot value = PopValue();
        LocalRoot key = PopValue();
        LocalRoot name = PopValue();
        if (CheckNonEmptyWord(name))
            return Nil;
        // The key is not checked here because PutProperty does that itself.
        PutProperty(getstring(name), key, value);
        return Nil;
    }
    case TPrimitiveCode::RemoveProperty: {
        LocalRoot key = PopValue();
        LocalRoot name = PopValue();
        if (CheckNonEmptyWord(name) || CheckNonEmptyWord(key))
            return Nil;
        return RemoveProperty(name, key);
    }
    case TPrimitiveCode::PrintProperties:
        PopAll(count);
        PrintAllPropertyLists();
        return Nil;
    case TPrimitiveCode::SetPropertyList: {
        LocalRoot list = PopValue();
        LocalRoot name = PopValue();
        if (CheckNonEmptyWord(name) || CheckList(list))
            return Nil;
        SetPropertyList(list, getstring(name));
        return Nil;
    }
    default:
        PopAll(count);
        return Nil;
    }
}

TValue PlistLookup(TValue list, TValue key)
{
    for (TValue cell = list; cell != Nil && Cell(cell).First != Nil; cell = Cell(Cell(cell).Rest).Rest) {
        const TValue rest = Cell(cell).Rest;
        // A last key without a value ends the search; the loop step reads through this cell and
        // relies on the break.
        if (rest == Nil)
            break;
        // A Nil value comes back as the empty list, the same answer as for a missing key, so a
        // caller cannot tell the two apart.
        if (SameKey(Cell(cell).First, key))
            return NilToEmptyList(Cell(rest).First);
    }
    return EmptyList;
}

// Taking b out of [a 1 b 2 c 3] finds the pair with before = 2, then copies a 1 onto the remaining
// [c 3]. Just the first match goes. A missing key returns the stored list itself, and removing the
// only pair gives Nil.
TValue PlistWithout(TValue symbol, TValue key)
{
    const TValue list = Symbol(symbol).PropertyList;
    uint32_t before = 0;
    TValue found = Nil;
    for (TValue cell = list; cell != Nil && Cell(cell).First != Nil && Cell(cell).Rest != Nil;
         cell = Cell(Cell(cell).Rest).Rest, before += 2) {
        if (SameKey(Cell(cell).First, key)) {
            found = cell;
            break;
        }
    }
    if (found == Nil)
        return list;
    const TValue after = Cell(Cell(found).Rest).Rest;
    // When the first pair matches, the tail is already the answer and nothing needs copying.
    if (before == 0)
        return after;
    return CopyItemsOnto(before, list, after);
}

TValue PutProperty(std::string_view name, TValue key, TValue value)
{
    if (EmptyName(name) || CheckNonEmptyWord(key))
        return Nil;
    LocalRoot heldKey(key), heldValue(value);
    LocalRoot symbol = InternWord(name);
    // The old pair is dropped and the new one goes in front, so a changed key moves: setting b to
    // 9 in [a 1 b 2] gives [b 9 a 1].
    LocalRoot rest = PlistWithout(symbol, heldKey);
    rest = Cons(0, heldValue, rest);
    const TValue list = Cons(0, heldKey, rest);
    StoreList(symbol, list);
    return symbol;
}

TValue SetPropertyList(TValue list, std::string_view name)
{
    if (EmptyName(name) || CheckList(list))
        return Nil;
    // As Nil, an empty list skips the loop and is stored in the form that means no properties.
    if (IsEmptyList(list))
        list = Nil;
    // The whole list is checked before the word is interned, so a refused list changes nothing. [a
    // 1 b] fails at b with [b] as the datum. Repeated keys are accepted, and PlistLookup then
    // finds the first.
    for (TValue cell = list; cell != Nil; cell = Cell(Cell(cell).Rest).Rest) {
        if (CheckNonEmptyWord(Cell(cell).First))
            return Nil;
        if (Cell(cell).Rest == Nil) {
            SetError(OddPropertyList, cell);
            return Nil;
        }
    }
    LocalRoot held(list);
    const TValue symbol = InternWord(name);
    StoreList(symbol, held);
    return symbol;
}

void PrintPropertiesOfWord(TValue name, TValue list)
{
    OutputChannel &= ChannelDestination;
    const bool toText = (OutputChannel & ChannelDestination) == DestinationText;
    for (TValue cell = list; cell != Nil && Cell(cell).First != Nil;) {
        const TValue key = Cell(cell).First;
        const TValue rest = Cell(cell).Rest;
        // A key at the end without a value prints a message and ends the listing.
        if (rest == Nil) {
            PutOutputCString(UiString(KeyWithoutValue));
            return;
        }
        const TValue value = Cell(rest).First;
        // Advances before the skip below; the loop has no step of its own, so a continue would
        // otherwise meet the same pair again.
        cell = Cell(rest).Rest;
        if (!toText && ContainsArrayOrImage(value))
            continue;
        // Outside the text window each pair becomes a complete instruction that sets the property
        // again when run.
        if (!toText) {
            PutOutputString(PrimitiveNameOfCode(CodeOf(TPrimitiveCode::PutProperty),
                                                NameLanguage == SecondLanguage ? SelectSecondLanguage : 0));
            PutOutputChar(' ');
        }
        PrintQuotedItem(name);
        PutOutputChar(' ');
        PrintQuotedItem(key);
        if (toText)
            PutOutputCString(UiString(PairTextIs));
        else
            PutOutputChar(' ');
        PrintQuotedItem(value);
        PutNewline();
    }
}

void InstallPropertyListPrimitives() { PropertyListPrimitives = DispatchPropertyListPrimitives; }

}  // namespace kestrando

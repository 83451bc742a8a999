/*
 * Allocates heap records and fills in their fields. Makers that are handed references go through
 * NewObject, which protects those values while a collection may move objects; the others call
 * CleanIfNeeded directly. The record reference is taken after the allocation, since a collection
 * can move records looked up earlier. Symbols come from SymbolRegions, the rest from
 * ObjectRegions.
 */
#include "interpreter/heap/objects.h"

#include <algorithm>
#include <cstring>

#include "interpreter/heap/regions.h"
#include "interpreter/heap/roots.h"

namespace kestrando {

namespace {

// CleanIfNeeded in the object chain; the values held are protected only where a collection can run.
template <typename... Values> TValue NewObject(size_t bytes, Values&... held)
{
    CheckProtectRoom(sizeof...(held));
    if (const TValue fresh = TakeFromHead(bytes, ObjectRegions); fresh != Nil)
        return fresh;
    // The guard takes the caller's own variables, because Cons, for one, stores first and rest
    // after a collection may have moved them.
    ProtectGuard guard(held...);
    return CleanAndAllocate(bytes, ObjectRegions);
}

}  // namespace

TValue Cons(uint8_t blanks, TValue first, TValue rest)
{
    const TValue cell = NewObject(sizeof(TListCell), first, rest);
    TListCell& c = Cell(cell);
    c.Tag = TTag::ListCell;
    c.Blanks = blanks;
    c.First = first;
    c.Rest = rest;
    return cell;
}

TValue MakePrefixedWord(uint8_t prefix, uint16_t printedLength, TValue word)
{
    const TValue result = NewObject(sizeof(TPrefixedWord), word);
    TPrefixedWord& w = PrefixedWord(result);
    w.Tag = TTag::PrefixedWord;
    w.Prefix = prefix;
    w.PrintedLength = printedLength;
    w.Word = word;
    return result;
}

TValue MakeSymbol()
{
    const TValue symbol = CleanIfNeeded(sizeof(TSymbol), SymbolRegions);
    TSymbol& s = Symbol(symbol);
    s = TSymbol{};
    s.Tag = TTag::Symbol;
    return symbol;
}

TValue MakeSavedBinding(uint8_t savedBits, TValue symbol, TValue savedValue, TValue next)
{
    const TValue binding = NewObject(sizeof(TSavedBinding), symbol, savedValue, next);
    TSavedBinding& b = SavedBinding(binding);
    b.Tag = TTag::SavedBinding;
    b.State = 0;
    b.SavedBits = savedBits;
    b.Symbol = symbol;
    b.SavedValue = savedValue;
    b.Next = next;
    return binding;
}

TValue MakeTurtle()
{
    const TValue turtle = CleanIfNeeded(sizeof(TTurtle), ObjectRegions);
    // The template is looked up after the allocation, so its address is the one that holds once a
    // collection has run.
    Turtle(turtle) = Turtle(TurtleTemplate);
    return turtle;
}

TValue MakeImageHolder(uint16_t colourBitmap, uint16_t maskBitmap)
{
    const TValue phase = CleanIfNeeded(sizeof(TImagePhase), ObjectRegions);
    // The upper half of a reference is the region's handle, the lower half an offset: phase
    // 0x00050120 lies in region 0x00050000.
    TRegionHeader& region = Region(phase & 0xFFFF0000u);
    TImagePhase& p = ImagePhase(phase);
    p = TImagePhase{};
    p.Tag = TTag::ImagePhase;
    p.ColourBitmap = colourBitmap;
    p.MaskBitmap = maskBitmap;
    p.NextInRegion = region.FirstPhase;
    region.FirstPhase = phase;
    ++CreatedImages;
    return phase;
}

}  // namespace kestrando

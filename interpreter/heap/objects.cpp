#include "interpreter/heap/objects.h"

#include <algorithm>
#include <cstring>

#include "interpreter/heap/regions.h"
#include "interpreter/heap/roots.h"

namespace kestrando {

TValue Cons(uint8_t blanks, TValue first, TValue rest)
{
    ProtectGuard guard(first, rest);
    const TValue cell = CleanIfNeeded(sizeof(TListCell), ObjectRegions);
    TListCell& c = Cell(cell);
    c.Tag = TTag::ListCell;
    c.Blanks = blanks;
    c.First = first;
    c.Rest = rest;
    return cell;
}

TValue MakePrefixedWord(uint8_t prefix, uint16_t printedLength, TValue word)
{
    ProtectGuard guard(word);
    const TValue result = CleanIfNeeded(sizeof(TPrefixedWord), ObjectRegions);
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
    ProtectGuard guard(symbol, savedValue, next);
    const TValue binding = CleanIfNeeded(sizeof(TSavedBinding), ObjectRegions);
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
    Turtle(turtle) = Turtle(TurtleTemplate);
    return turtle;
}

TValue MakeImageHolder(uint16_t colourBitmap, uint16_t maskBitmap)
{
    const TValue phase = CleanIfNeeded(sizeof(TImagePhase), ObjectRegions);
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

#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "interpreter/base/heap_value.h"
#include "interpreter/heap/region_summaries.h"
#include "interpreter/heap/regions.h"
#include "interpreter/heap/turtle_record.h"

namespace kestrando {

// Object tags: the first byte of every heap object.
enum class TTag : uint8_t {
    ListCell = 0,
    Atom = 1,
    PrefixedWord = 2,
    Forward = 3,
    Symbol = 4,
    StackElement = 5,
    OpFrame = 6,
    SavedBinding = 7,
    Turtle = 8,
    ImagePhase = 9,
};
constexpr uint8_t HighestTag = 9;

// Atom kinds. ArrayKind + n (n up to MaxArrayItems) is an array of n items.
constexpr uint8_t TextKind = 0;
constexpr uint8_t IntegerKind = 1;
constexpr uint8_t RealKind = 2;
constexpr uint8_t ArrayKind = 5;
constexpr unsigned MaxArrayItems = 250;

#pragma pack(push, 1)

struct TListCell {
    TTag Tag;
    uint8_t Blanks;
    TValue First;
    TValue Rest;
};

// Followed by Capacity bytes of data.
struct TAtom {
    TTag Tag;
    uint8_t Kind;
    uint16_t Capacity;
    uint16_t Length;
};

struct TPrefixedWord {
    TTag Tag;
    uint8_t Prefix;
    uint16_t PrintedLength;
    TValue Word;
};

// Written over a copied object during a collection.
struct TForwardRecord {
    TTag Tag;
    uint16_t ObjectSize;
    TValue NewAddress;
};

struct TSymbol {
    TTag Tag;
    uint8_t Balance;
    uint16_t Code;
    uint8_t Inputs;
    uint8_t Flags;
    TValue Left;
    TValue Right;
    TValue Name;
    TValue Value;
    TValue Procedure;
    TValue PropertyList;
    uint32_t ViewEntries[3];
    uint16_t ChangeBits;
};

struct TStackElement {
    TTag Tag;
    TValue Value;
    TValue Next;
    uint8_t Pad;
};

struct TOpFrame {
    TTag Tag;
    uint16_t Code;
    uint8_t State;
    uint8_t Wanted;
    uint8_t MaxInputs;
    uint8_t Taken;
    uint8_t Pending;
    int32_t Counter;
    int32_t Index;
    uint8_t SavedPrevClass;
    uint8_t SavedClass;
    uint16_t SavedCode;
    uint8_t SavedInputs;
    TValue Next;
    TValue Item;
    TValue Lines;
    TValue Extra;
    TValue SavedStack;
    TValue SavedItem;
};

struct TSavedBinding {
    TTag Tag;
    uint8_t State;
    uint8_t SavedBits;
    TValue Symbol;
    TValue SavedValue;
    TValue Next;
};

struct TImagePhase {
    TTag Tag;
    uint16_t ColourBitmap;
    uint16_t MaskBitmap;
    int16_t HotX;
    int16_t HotY;
    uint16_t Width;
    uint16_t Height;
    TValue NextInRegion;
};

#pragma pack(pop)

static_assert(sizeof(TListCell) == 10);
static_assert(sizeof(TAtom) == 6);
static_assert(sizeof(TPrefixedWord) == 8);
static_assert(sizeof(TForwardRecord) == 7);
static_assert(sizeof(TSymbol) == 44);
static_assert(sizeof(TStackElement) == 10);
static_assert(sizeof(TOpFrame) == 45);
static_assert(sizeof(TSavedBinding) == 15);
static_assert(sizeof(TImagePhase) == 17);
static_assert(sizeof(TTurtle) == 176);

// Symbol flags.
constexpr uint8_t SymbolVariableInputs = 0x01;
constexpr uint8_t SymbolProcedureBuried = 0x02;
constexpr uint8_t SymbolVariableBuried = 0x04;
constexpr uint8_t SymbolPropertiesBuried = 0x08;
constexpr uint8_t SymbolSecondLanguage = 0x10;
constexpr uint8_t SymbolSynonym = 0x20;
constexpr uint8_t SymbolSecret = 0x40;
constexpr uint8_t SymbolInBox = 0x80;

// Region blocks by handle; the accessors below turn a reference into its
// record. A record reference is valid until the next allocation.
extern uint8_t* RegionBlocks[0x10000];

inline uint8_t* HeapAddress(TValue v) { return RegionBlocks[v >> 16] + (v & 0xFFFF); }
inline TTag TagOf(TValue v) { return static_cast<TTag>(*HeapAddress(v)); }

inline TListCell& Cell(TValue v) { return *reinterpret_cast<TListCell*>(HeapAddress(v)); }
inline TAtom& Atom(TValue v) { return *reinterpret_cast<TAtom*>(HeapAddress(v)); }
inline uint8_t* AtomData(TValue v) { return HeapAddress(v) + sizeof(TAtom); }
inline TPrefixedWord& PrefixedWord(TValue v) { return *reinterpret_cast<TPrefixedWord*>(HeapAddress(v)); }
inline TForwardRecord& ForwardRecord(TValue v) { return *reinterpret_cast<TForwardRecord*>(HeapAddress(v)); }
inline TSymbol& Symbol(TValue v) { return *reinterpret_cast<TSymbol*>(HeapAddress(v)); }
inline TStackElement& StackElement(TValue v) { return *reinterpret_cast<TStackElement*>(HeapAddress(v)); }
inline TOpFrame& Frame(TValue v) { return *reinterpret_cast<TOpFrame*>(HeapAddress(v)); }
inline TSavedBinding& SavedBinding(TValue v) { return *reinterpret_cast<TSavedBinding*>(HeapAddress(v)); }
inline TTurtle& Turtle(TValue v) { return *reinterpret_cast<TTurtle*>(HeapAddress(v)); }
inline TImagePhase& ImagePhase(TValue v) { return *reinterpret_cast<TImagePhase*>(HeapAddress(v)); }

// Items of an array atom (kind ArrayKind + n), numbered from 1.
inline TValue ArrayItem(TValue array, unsigned n)
{
    TValue item;
    std::memcpy(&item, AtomData(array) + 4 * (n - 1), sizeof item);
    return item;
}
inline void SetArrayItem(TValue array, unsigned n, TValue item)
{
    std::memcpy(AtomData(array) + 4 * (n - 1), &item, sizeof item);
    InvalidateRegionSummary(array);
}

// Constructors. Each may run the collector; the references handed in are
// protected during the allocation, so pass values, not records. The result
// must go into a root if it is kept across a later allocation.
TValue Cons(uint8_t blanks, TValue first, TValue rest);
// Capacity max(length, 4); the data bytes start zeroed. A length beyond what
// a region can hold is error 9.
inline TValue MakeAtom(uint8_t kind, size_t length)
{
    const size_t capacity = std::max<size_t>(length, 4);
    const TValue atom = CleanIfNeeded(sizeof(TAtom) + capacity, ObjectRegions);
    TAtom& a = Atom(atom);
    a.Tag = TTag::Atom;
    a.Kind = kind;
    a.Capacity = static_cast<uint16_t>(capacity);
    a.Length = static_cast<uint16_t>(length);
    // The smallest capacity, that of every integer, as one fixed-size store.
    if (capacity == 4)
        std::memset(AtomData(atom), 0, 4);
    else
        std::fill_n(AtomData(atom), capacity, 0);
    return atom;
}
TValue MakePrefixedWord(uint8_t prefix, uint16_t printedLength, TValue word);
// In the symbol chain; never moves. Every field 0 or nil.
TValue MakeSymbol();
TValue MakeSavedBinding(uint8_t savedBits, TValue symbol, TValue savedValue, TValue next);
// A copy of TurtleTemplate.
TValue MakeTurtle();
// Linked into the phase chain of its region; counts in CreatedImages.
TValue MakeImageHolder(uint16_t colourBitmap, uint16_t maskBitmap);

}  // namespace kestrando

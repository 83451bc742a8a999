// The copying collector of one region at a time. What it relies on:
// - Objects never refer to newer ones. The chain runs from the head (newest) to older regions,
//   and every object is built after the objects it refers to (lists from their end), so a
//   region's live objects are found from the roots, the stacks and the regions younger than it.
//   There is no write barrier; the only stores into old objects are array items and the
//   symbols, which is why a store makes the region's summary stale and symbols are roots.
// - Each region keeps a summary: the other regions its objects refer to, built while it is
//   scanned. A collection of an older region passes by a younger region whose valid summary
//   does not name it; the head is always scanned. The verifier checks that summaries are complete.
// - The schedule (regions.cpp): an allocation that does not fit collects the head; a head that
//   stays too full retires to the age list and a fresh head opens; retired regions are collected
//   when the allocated total passes their deadline; BigClean collects everything twice.
// - A collection copies survivors into a fresh region that takes the old one's place (or merges
//   them into the older neighbour when both are small); the copy region is outside the budget.
#include "interpreter/heap/collector.h"

#include <algorithm>
#include <cstring>

#include "interpreter/base/fatal_errors.h"
#include "interpreter/heap/collection_log.h"
#include "interpreter/heap/objects.h"
#include "interpreter/heap/region_blocks.h"
#include "interpreter/heap/regions.h"
#include "interpreter/heap/roots.h"
#include "interpreter/heap/sizes.h"
#include "interpreter/heap/value_stack.h"

namespace kestrando {

namespace {

uint16_t FromHandle = 0;
TValue Destination = Nil;
// Blocks never move, so the destination's header and block stay put for the collection.
TRegionHeader* DestinationHeader = nullptr;
uint8_t* DestinationBlock = nullptr;
// The region whose summary the scan is building, the object being scanned, and the summary
// entry of the target it noted last.
uint16_t SummaryHandle = 0;
uint16_t Holder = 0;
TSummaryTarget* LastNoted = nullptr;

void Note(TValue v)
{
    const auto target = static_cast<uint16_t>(v >> 16);
    if (target == SummaryHandle || target == 0)
        return;
    if (LastNoted != nullptr && LastNoted->Region == target) {
        LastNoted->Last = Holder;
        return;
    }
    LastNoted = SummaryTarget(SummaryHandle, target);
    if (LastNoted != nullptr) {
        LastNoted->Last = Holder;
        return;
    }
    std::vector<TSummaryTarget>& targets = RegionSummaries[SummaryHandle].Targets;
    targets.push_back(TSummaryTarget{target, Holder, Holder});
    LastNoted = &targets.back();
}

TValue Copy(TValue v)
{
    uint8_t* object = HeapAddress(v);
    if (static_cast<TTag>(object[0]) == TTag::Forward)
        return ForwardRecord(v).NewAddress;
    const size_t size = ObjectSize(object);
    const size_t offset = RegionHeaderSize + DestinationHeader->Used;
    if (DestinationHeader->Used + size > DestinationHeader->Capacity)
        InternalError(1);
    const TValue copy = Destination | static_cast<TValue>(offset);
    std::memcpy(DestinationBlock + offset, object, size);
    DestinationHeader->Used = static_cast<uint16_t>(DestinationHeader->Used + size);
    if (static_cast<TTag>(object[0]) == TTag::ImagePhase) {
        ImagePhase(copy).NextInRegion = DestinationHeader->FirstPhase;
        DestinationHeader->FirstPhase = copy;
    }
    TForwardRecord& record = ForwardRecord(v);
    record.Tag = TTag::Forward;
    record.ObjectSize = static_cast<uint16_t>(size);
    record.NewAddress = copy;
    return copy;
}

// Nil has handle 0, which no region has.
inline TValue Forward(TValue v) { return (v >> 16) == FromHandle ? Copy(v) : v; }

// Forwards a reference an object holds; Noting adds its region to the summary being built.
template <bool Noting> inline TValue Followed(TValue v)
{
    const TValue moved = Forward(v);
    if constexpr (Noting)
        Note(moved);
    return moved;
}

template <bool Noting> size_t ScanObject(TValue v)
{
    uint8_t* object = HeapAddress(v);
    switch (static_cast<TTag>(object[0])) {
    case TTag::ListCell: {
        TListCell& cell = Cell(v);
        cell.First = Followed<Noting>(cell.First);
        cell.Rest = Followed<Noting>(cell.Rest);
        return sizeof(TListCell);
    }
    case TTag::Atom: {
        const TAtom& atom = Atom(v);
        if (atom.Kind > ArrayKind) {
            const unsigned items = atom.Kind - ArrayKind;
            for (unsigned n = 1; n <= items; ++n) {
                const TValue item = Followed<Noting>(ArrayItem(v, n));
                std::memcpy(AtomData(v) + 4 * (n - 1), &item, sizeof item);
            }
        }
        return sizeof(TAtom) + atom.Capacity;
    }
    case TTag::PrefixedWord: {
        TPrefixedWord& word = PrefixedWord(v);
        word.Word = Followed<Noting>(word.Word);
        return sizeof(TPrefixedWord);
    }
    case TTag::Symbol: {
        TSymbol& symbol = Symbol(v);
        symbol.Name = Forward(symbol.Name);
        symbol.Value = Forward(symbol.Value);
        symbol.PropertyList = Forward(symbol.PropertyList);
        symbol.Procedure = Forward(symbol.Procedure);
        return sizeof(TSymbol);
    }
    case TTag::SavedBinding: {
        TSavedBinding& binding = SavedBinding(v);
        binding.Symbol = Forward(binding.Symbol);
        binding.SavedValue = Followed<Noting>(binding.SavedValue);
        binding.Next = Followed<Noting>(binding.Next);
        return sizeof(TSavedBinding);
    }
    case TTag::Turtle: {
        TTurtle& turtle = Turtle(v);
        turtle.Next = Followed<Noting>(turtle.Next);
        return sizeof(TTurtle);
    }
    default:
        return ObjectSize(object);
    }
}

// Scans the objects that start from byte from up to byte to (the region's end when 0).
template <bool Noting> void ScanRegion(TValue region, size_t from, size_t to = 0)
{
    const TRegionHeader& header = Region(region);
    size_t offset = from;
    while (offset < (to != 0 ? to : RegionHeaderSize + header.Used)) {
        if constexpr (Noting)
            Holder = static_cast<uint16_t>(offset);
        offset += ScanObject<Noting>(region | static_cast<TValue>(offset));
    }
}

// Scans a region from byte from to its end, adding what its objects refer to to its summary,
// which then covers the whole region.
void ScanSummarised(TValue region, size_t from)
{
    SummaryHandle = static_cast<uint16_t>(region >> 16);
    LastNoted = nullptr;
    ScanRegion<true>(region, from);
    RegionSummaries[SummaryHandle].Covered = static_cast<uint16_t>(RegionHeaderSize + Region(region).Used);
    SummaryHandle = 0;
    LastNoted = nullptr;
}

// A younger region in an older collection. Of the objects its summary covers only those from
// the first to the last that refer to the region being collected are scanned; their references
// into it all move to the destination, whose entry takes over their span.
void ScanYoungerRegion(TValue region)
{
    const auto handle = static_cast<uint16_t>(region >> 16);
    TRegionSummary& summary = RegionSummaries[handle];
    if (TSummaryTarget* from = SummaryTarget(handle, FromHandle)) {
        const TSummaryTarget span = *from;
        ScanRegion<false>(region, span.First, size_t{span.Last} + 1);
        summary.Targets.erase(summary.Targets.begin() + (from - summary.Targets.data()));
        const auto destination = static_cast<uint16_t>(Destination >> 16);
        if (TSummaryTarget* existing = SummaryTarget(handle, destination)) {
            existing->First = std::min(existing->First, span.First);
            existing->Last = std::max(existing->Last, span.Last);
        } else {
            summary.Targets.push_back(TSummaryTarget{destination, span.First, span.Last});
        }
    }
    ScanSummarised(region, summary.Covered);
}

void ForwardValueStacks()
{
    for (unsigned i = 0; i < ValueStackRootCount; ++i) {
        TValue& root = *ValueStackRoots[i];
        root = Forward(root);
        for (TValue element = root; element != Nil;) {
            if (TagOf(element) != TTag::StackElement)
                InternalError(991);
            TStackElement& e = StackElement(element);
            e.Value = Forward(e.Value);
            e.Next = Forward(e.Next);
            element = e.Next;
        }
    }
}

void ForwardTurtles()
{
    TurtleList = Forward(TurtleList);
    for (TValue turtle = TurtleList; turtle != Nil;) {
        TTurtle& t = Turtle(turtle);
        t.Shape = Forward(t.Shape);
        t.TintCache = Forward(t.TintCache);
        t.NextTold = Forward(t.NextTold);
        t.Next = Forward(t.Next);
        turtle = t.Next;
    }
    TurtleTemplate = Forward(TurtleTemplate);
    if (TurtleTemplate != Nil) {
        TTurtle& t = Turtle(TurtleTemplate);
        t.Shape = Forward(t.Shape);
    }
}

void ForwardFrameStacks()
{
    for (unsigned i = 0; i < OpStackRootCount; ++i) {
        TValue& root = *OpStackRoots[i];
        root = Forward(root);
        for (TValue frame = root; frame != Nil;) {
            if (TagOf(frame) != TTag::OpFrame)
                InternalError(992);
            TOpFrame& f = Frame(frame);
            f.Extra = Forward(f.Extra);
            f.Item = Forward(f.Item);
            f.Lines = Forward(f.Lines);
            f.SavedStack = Forward(f.SavedStack);
            f.Next = Forward(f.Next);
            f.SavedItem = Forward(f.SavedItem);
            frame = f.Next;
        }
    }
}

void ForwardRoots(bool older)
{
    ForwardValueStacks();
    ForwardTurtles();
    ForwardFrameStacks();
    for (unsigned i = 0; i < ProtectCount; ++i)
        *ProtectStack[i] = Forward(*ProtectStack[i]);
    for (TValue region = SymbolRegions; region != Nil; region = Region(region).Next)
        ScanRegion<false>(region, RegionHeaderSize);
    if (older) {
        for (TValue region = ObjectRegions; region != Nil && region != Destination; region = Region(region).Next)
            ScanYoungerRegion(region);
    }
}

void DeletePhasesLeftBehind(TValue from)
{
    for (TValue phase = Region(from).FirstPhase; phase != Nil; phase = ImagePhase(phase).NextInRegion) {
        if (TagOf(phase) != TTag::ImagePhase)
            continue;
        ++DeletedImages;
        ReleasePhaseBitmaps(ImagePhase(phase));
    }
}

bool MergeIntoNeighbour(TValue from, bool older, uint16_t limit)
{
    const TRegionHeader& header = Region(from);
    if (!older || header.Used >= limit || header.Next == Nil)
        return false;
    const size_t sum = static_cast<size_t>(header.Used) + Region(header.Next).Used;
    return sum < MergeLimit && ResizeRegion(header.Next, sum, BlockBytes(header.Capacity));
}

}  // namespace

TCollectResult Collect(TValue& region, bool older, uint16_t limit)
{
    const auto start = CollectionLogOpen() ? std::chrono::steady_clock::now() : std::chrono::steady_clock::time_point();
    FreeStackElements = Nil;
    FreeOpFrames = Nil;

    const TValue from = region;
    const bool merging = MergeIntoNeighbour(from, older, limit);
    if (merging) {
        Destination = Region(from).Next;
        AgeRemove(from);
        UnlinkRegion(from);
    } else {
        const TRegionHeader& header = Region(from);
        if (!CreateRegion(Destination, header.Capacity, header.Flags, header.Generation, header.Collections,
                          header.Prev, header.Next, BlockBytes(header.Capacity)))
            return TCollectResult::Skipped;
        AgeRemove(from);
        if (ObjectRegions == from)
            ObjectRegions = Destination;
        if (SymbolRegions == from)
            SymbolRegions = Destination;
    }
    FromHandle = static_cast<uint16_t>(from >> 16);
    DestinationHeader = &Region(Destination);
    DestinationBlock = RegionBlocks[Destination >> 16];
    if (DestinationHeader->Collections != 0xFFFF)
        ++DestinationHeader->Collections;
    const size_t scanStart = RegionHeaderSize + DestinationHeader->Used;

    ForwardRoots(older);
    // A merge keeps the neighbour's summary when it covers all of its objects.
    if (RegionSummaries[Destination >> 16].Covered == scanStart)
        ScanSummarised(Destination, scanStart);
    else
        ScanRegion<false>(Destination, scanStart);
    DeletePhasesLeftBehind(from);
    const size_t survivors = RegionHeaderSize + Region(Destination).Used - scanStart;

    FromHandle = 0;
    ReleaseRegion(from);
    region = Destination;
    TCollectResult result = merging ? TCollectResult::Merged : TCollectResult::Copied;
    if (older) {
        TRegionHeader& kept = Region(region);
        if (kept.Used == 0) {
            const TValue younger = kept.Prev;
            AgeRemove(region);
            UnlinkRegion(region);
            ReleaseRegion(region);
            region = younger;
            result = TCollectResult::Emptied;
        } else if (!ResizeRegion(region, kept.Used)) {
            InternalError(9001);
        }
    }
    LogCollection(older ? "older" : "young", survivors, start);
    if (HeapVerifyOn())
        VerifyAfterCollection(older);
    return result;
}

}  // namespace kestrando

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
#include <cstdio>
#include <cstring>
#include <vector>

#include "interpreter/base/fatal_errors.h"
#include "interpreter/heap/collection_log.h"
#include "interpreter/heap/objects.h"
#include "interpreter/heap/region_blocks.h"
#include "interpreter/heap/regions.h"
#include "interpreter/heap/roots.h"
#include "interpreter/heap/sizes.h"
#include "interpreter/heap/stack_marks.h"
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
    TRegionSummary& summary = RegionSummaries[SummaryHandle];
    summary.Targets.push_back(TSummaryTarget{target, Holder, Holder});
    summary.Handles |= HandleBit(target);
    LastNoted = &summary.Targets.back();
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
            summary.Handles |= HandleBit(destination);
        }
    }
    ScanSummarised(region, summary.Covered);
}

// The records of the value stacks and of the frame stacks.
struct TValueStackRecords {
    static constexpr TTag Tag = TTag::StackElement;
    static constexpr uint16_t BrokenChain = 991;
    static constexpr unsigned Changing = 0;
    static TValue Next(TValue r) { return StackElement(r).Next; }
    static void SetNext(TValue r, TValue next) { StackElement(r).Next = next; }
    static void ForwardFields(TValue r)
    {
        TStackElement& e = StackElement(r);
        e.Value = Forward(e.Value);
    }
    template <typename F> static void EachField(TValue r, F f) { f(StackElement(r).Value); }
};

struct TFrameStackRecords {
    static constexpr TTag Tag = TTag::OpFrame;
    static constexpr uint16_t BrokenChain = 992;
    static constexpr unsigned Changing = ChangingFrames;
    static TValue Next(TValue r) { return Frame(r).Next; }
    static void SetNext(TValue r, TValue next) { Frame(r).Next = next; }
    static void ForwardFields(TValue r)
    {
        TOpFrame& f = Frame(r);
        f.Extra = Forward(f.Extra);
        f.Item = Forward(f.Item);
        f.Lines = Forward(f.Lines);
        f.SavedStack = Forward(f.SavedStack);
        f.SavedItem = Forward(f.SavedItem);
    }
    template <typename F> static void EachField(TValue r, F f)
    {
        const TOpFrame& frame = Frame(r);
        f(frame.Extra);
        f(frame.Item);
        f(frame.Lines);
        f(frame.SavedStack);
        f(frame.SavedItem);
    }
};

// The records a stack walk passed above its mark, top first.
std::vector<TValue> Walked;

void AddTarget(TStackSegment& segment, TValue v)
{
    const auto target = static_cast<uint16_t>(v >> 16);
    if (target == 0)
        return;
    const uint64_t bit = HandleBit(target);
    if ((segment.Handles & bit) != 0 &&
        std::find(segment.Targets.begin(), segment.Targets.end(), target) != segment.Targets.end())
        return;
    segment.Targets.push_back(target);
    segment.Handles |= bit;
}

template <typename Records> void NoteRecord(TStackSegment& segment, TValue r)
{
    Records::EachField(r, [&segment](TValue v) { AddTarget(segment, v); });
    AddTarget(segment, Records::Next(r));
}

// The walked records below the top ones that may change join the segments, bottom up.
// below is the height of the record under the walked ones.
template <typename Records> void SummariseWalked(TStackMarks& marks, uint32_t below)
{
    constexpr uint32_t SegmentRecords = 1024;
    for (size_t i = Walked.size(); i-- > Records::Changing;) {
        if (marks.Segments.empty() || marks.Segments.back().Count >= SegmentRecords)
            marks.Segments.push_back(TStackSegment{Walked[i], 0, 0, {}, 0});
        TStackSegment& segment = marks.Segments.back();
        segment.Top = Walked[i];
        ++segment.Count;
        segment.Height = below + static_cast<uint32_t>(Walked.size() - i);
        NoteRecord<Records>(segment, Walked[i]);
    }
}

// Forwards a stack root and its records: those above the mark one by one, then the segments
// below it that refer to the region being collected. A mark met with fewer records above it
// than may change is passed by, and the whole stack is walked.
template <typename Records> void ForwardStack(TValue& root, TStackMarks& marks)
{
    const TValue mark = marks.Mark();
    uint32_t below = 0;
    Walked.clear();
    TValue previous = Nil;
    TValue current = root;
    auto link = [&root, &previous](TValue moved) {
        if (previous == Nil)
            root = moved;
        else
            Records::SetNext(previous, moved);
    };
    while (current != Nil && (current != mark || Walked.size() < Records::Changing)) {
        const TValue moved = Forward(current);
        link(moved);
        if (TagOf(moved) != Records::Tag)
            InternalError(Records::BrokenChain);
        Records::ForwardFields(moved);
        Walked.push_back(moved);
        previous = moved;
        current = Records::Next(moved);
    }
    if (current == Nil) {
        marks.Segments.clear();
    } else {
        below = marks.Segments.back().Height;
        link(Forward(current));
        for (size_t s = marks.Segments.size(); s-- > 0;) {
            TStackSegment& segment = marks.Segments[s];
            segment.Top = Forward(segment.Top);
            if ((segment.Handles & HandleBit(FromHandle)) == 0)
                continue;
            const auto from = std::find(segment.Targets.begin(), segment.Targets.end(), FromHandle);
            if (from == segment.Targets.end())
                continue;
            TValue r = segment.Top;
            for (uint32_t n = 0; n < segment.Count; ++n) {
                if (TagOf(r) != Records::Tag)
                    InternalError(Records::BrokenChain);
                Records::ForwardFields(r);
                Records::SetNext(r, Forward(Records::Next(r)));
                r = Records::Next(r);
            }
            // What referred to the collected region now refers to the destination.
            segment.Targets.erase(from);
            AddTarget(segment, Destination);
        }
    }
    SummariseWalked<Records>(marks, below);
}

void ForwardValueStacks()
{
    for (unsigned i = 0; i < ValueStackRootCount; ++i)
        ForwardStack<TValueStackRecords>(*ValueStackRoots[i], ValueStackMarks[i]);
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
    for (unsigned i = 0; i < OpStackRootCount; ++i)
        ForwardStack<TFrameStackRecords>(*OpStackRoots[i], FrameStackMarks[i]);
}

// Heap check: no record of a stack is left in, or refers to, the region being collected.
template <typename Records> void CheckStackForwarded(TValue root)
{
    for (TValue r = root; r != Nil; r = Records::Next(r)) {
        bool left = (r >> 16) == FromHandle || (Records::Next(r) >> 16) == FromHandle;
        Records::EachField(r, [&left](TValue v) { left = left || (v >> 16) == FromHandle; });
        if (left) {
            std::fprintf(stderr, "heap check: stack record at %08x refers to the collected region\n",
                         static_cast<unsigned>(r));
            InternalError(1);
        }
    }
}

void CheckStacksForwarded()
{
    for (unsigned i = 0; i < ValueStackRootCount; ++i)
        CheckStackForwarded<TValueStackRecords>(*ValueStackRoots[i]);
    for (unsigned i = 0; i < OpStackRootCount; ++i)
        CheckStackForwarded<TFrameStackRecords>(*OpStackRoots[i]);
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
    RefreshMarkFilters();
    // A merge keeps the neighbour's summary when it covers all of its objects.
    if (RegionSummaries[Destination >> 16].Covered == scanStart)
        ScanSummarised(Destination, scanStart);
    else
        ScanRegion<false>(Destination, scanStart);
    if (HeapVerifyOn())
        CheckStacksForwarded();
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

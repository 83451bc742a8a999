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
// The region whose summary the scan is building, 0 when none.
uint16_t SummaryHandle = 0;

TValue Noted(TValue v)
{
    const uint16_t target = static_cast<uint16_t>(v >> 16);
    if (SummaryHandle != 0 && target != 0 && target != SummaryHandle && !SummaryRefersTo(SummaryHandle, target))
        RegionSummaries[SummaryHandle].Targets.push_back(target);
    return v;
}

TValue Forward(TValue v)
{
    if (v == Nil || (v >> 16) != FromHandle)
        return v;
    uint8_t* object = HeapAddress(v);
    if (static_cast<TTag>(object[0]) == TTag::Forward)
        return ForwardRecord(v).NewAddress;
    const size_t size = ObjectSize(object);
    TRegionHeader& destination = Region(Destination);
    const size_t offset = RegionHeaderSize + destination.Used;
    if (destination.Used + size > destination.Capacity)
        InternalError(1);
    const TValue copy = Destination | static_cast<TValue>(offset);
    std::memcpy(HeapAddress(copy), object, size);
    destination.Used = static_cast<uint16_t>(destination.Used + size);
    if (static_cast<TTag>(object[0]) == TTag::ImagePhase) {
        ImagePhase(copy).NextInRegion = destination.FirstPhase;
        destination.FirstPhase = copy;
    }
    TForwardRecord& record = ForwardRecord(v);
    record.Tag = TTag::Forward;
    record.ObjectSize = static_cast<uint16_t>(size);
    record.NewAddress = copy;
    return copy;
}

size_t ScanObject(TValue v)
{
    uint8_t* object = HeapAddress(v);
    switch (static_cast<TTag>(object[0])) {
    case TTag::ListCell: {
        TListCell& cell = Cell(v);
        cell.First = Noted(Forward(cell.First));
        cell.Rest = Noted(Forward(cell.Rest));
        break;
    }
    case TTag::Atom: {
        const TAtom& atom = Atom(v);
        if (atom.Kind > ArrayKind) {
            const unsigned items = atom.Kind - ArrayKind;
            for (unsigned n = 1; n <= items; ++n) {
                const TValue item = Noted(Forward(ArrayItem(v, n)));
                std::memcpy(AtomData(v) + 4 * (n - 1), &item, sizeof item);
            }
        }
        break;
    }
    case TTag::PrefixedWord: {
        TPrefixedWord& word = PrefixedWord(v);
        word.Word = Noted(Forward(word.Word));
        break;
    }
    case TTag::Symbol: {
        TSymbol& symbol = Symbol(v);
        symbol.Name = Forward(symbol.Name);
        symbol.Value = Forward(symbol.Value);
        symbol.PropertyList = Forward(symbol.PropertyList);
        symbol.Procedure = Forward(symbol.Procedure);
        break;
    }
    case TTag::SavedBinding: {
        TSavedBinding& binding = SavedBinding(v);
        binding.Symbol = Forward(binding.Symbol);
        binding.SavedValue = Noted(Forward(binding.SavedValue));
        binding.Next = Noted(Forward(binding.Next));
        break;
    }
    case TTag::Turtle: {
        TTurtle& turtle = Turtle(v);
        turtle.Next = Noted(Forward(turtle.Next));
        break;
    }
    default:
        break;
    }
    return ObjectSize(object);
}

void ScanRegion(TValue region, size_t from)
{
    size_t offset = from;
    while (offset < RegionHeaderSize + Region(region).Used)
        offset += ScanObject(region | static_cast<TValue>(offset));
}

// A younger region in an older collection: scanned in full, building its summary, unless its
// valid summary shows that it refers to nothing in the region being collected. The head takes
// new objects all the time and is always scanned.
void ScanYoungerRegion(TValue region)
{
    const uint16_t handle = static_cast<uint16_t>(region >> 16);
    TRegionSummary& summary = RegionSummaries[handle];
    if (region != ObjectRegions && summary.Valid && !SummaryRefersTo(handle, FromHandle))
        return;
    summary.Targets.clear();
    SummaryHandle = handle;
    ScanRegion(region, RegionHeaderSize);
    SummaryHandle = 0;
    summary.Valid = region != ObjectRegions;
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
        ScanRegion(region, RegionHeaderSize);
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
    TRegionHeader& destination = Region(Destination);
    if (destination.Collections != 0xFFFF)
        ++destination.Collections;
    const size_t scanStart = RegionHeaderSize + destination.Used;

    InvalidateRegionSummary(Destination);
    ForwardRoots(older);
    ScanRegion(Destination, scanStart);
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

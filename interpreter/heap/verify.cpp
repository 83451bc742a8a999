// The heap verifier: every reference points at an object start of a region no younger than
// its holder, and every region summary lists the regions its objects refer to.
#include <array>
#include <cstdio>
#include <vector>

#include "interpreter/base/fatal_errors.h"
#include "interpreter/heap/collector.h"
#include "interpreter/heap/objects.h"
#include "interpreter/heap/regions.h"
#include "interpreter/heap/roots.h"
#include "interpreter/heap/sizes.h"
#include "interpreter/heap/stack_marks.h"
#include "interpreter/heap/value_stack.h"

namespace kestrando {

namespace {

using TStartMap = std::array<uint64_t, 0x10000 / 64>;

// Slot of a live region whose object starts are not mapped: references into
// it are checked against its bounds only.
constexpr uint16_t UnmappedSlot = 0xFFFF;
// After young collections the older regions are checked in full only every
// FullCheckInterval-th time.
constexpr unsigned FullCheckInterval = 64;
// Counts only the checks asked for after young collections; see VerifyAfterCollection for how it
// picks the full ones.
unsigned YoungChecks = 0;

// Indexed by the upper 16 bits of a reference. 0 means no live region has that handle,
// UnmappedSlot means only the bounds are known, and any other value n selects StartMaps[n - 1].
std::vector<uint16_t> SlotOfHandle(0x10000, 0);
// One bit for each byte offset of a 64 KB region, so 1024 words of 64 bits; a set bit marks the
// first byte of an object.
std::vector<TStartMap> StartMaps;
// The handles the latest check entered in the tables, so that the next check resets just those
// entries instead of all 65536.
std::vector<uint16_t> MappedHandles;
// Place of each object region in the chain, counted from 1 at the head (a
// larger number is an older region); 0 for the symbol regions.
std::vector<uint16_t> AgeOfHandle(0x10000, 0);

// Does not return, so code after a failed check may rely on the condition having held.
[[noreturn]] void Fail(const char* what, TValue v)
{
    std::fprintf(stderr, "heap check: %s at %08x\n", what, static_cast<unsigned>(v));
    InternalError(1);
}

// Walks the region from object to object by size and records where each one starts. It also proves
// that the walk is possible, which CheckRegionObjects later relies on without testing again.
void MapRegionStarts(TValue region)
{
    const TRegionHeader& header = Region(region);
    if (header.Used > header.Capacity)
        Fail("region overfull", region);
    // Each region tests the back link of its successor; the Prev of the chain's first region is
    // not looked at.
    if (header.Next != Nil && Region(header.Next).Prev != region)
        Fail("broken region chain", region);
    const uint16_t handle = static_cast<uint16_t>(region >> 16);
    StartMaps.emplace_back();
    TStartMap& starts = StartMaps.back();
    starts.fill(0);
    // Taken after the new map was added, so slots count from 1 and 0 stays free for "no region":
    // the first map, StartMaps[0], gets slot 1.
    SlotOfHandle[handle] = static_cast<uint16_t>(StartMaps.size());
    MappedHandles.push_back(handle);
    // Used leaves out the header, while offsets in references count from the start of the region
    // and include it.
    const size_t end = RegionHeaderSize + header.Used;
    for (size_t offset = RegionHeaderSize; offset < end;) {
        const uint8_t* object = RegionBlocks[handle] + offset;
        // The tag is tested before ObjectSize reads the object, because the size decides where the
        // next object is looked for. A forwarding tag is refused even though it lies within the
        // range of tags.
        if (object[0] > HighestTag || static_cast<TTag>(object[0]) == TTag::Forward)
            Fail("bad tag", region | static_cast<TValue>(offset));
        // Offset 200, for example, sets bit 8 of word 3 (3 * 64 + 8).
        starts[offset / 64] |= uint64_t{1} << (offset % 64);
        offset += ObjectSize(object);
        // The last object has to end exactly at the end of the contents; one byte more fails here.
        if (offset > end)
            Fail("object beyond region contents", region);
    }
}

// The cheap form for older regions in a partial check: no object is visited, so a reference into
// the middle of an object goes unnoticed.
void MapRegionBounds(TValue region)
{
    const uint16_t handle = static_cast<uint16_t>(region >> 16);
    SlotOfHandle[handle] = UnmappedSlot;
    MappedHandles.push_back(handle);
}

// Callers deal with Nil first. A handle in neither region chain has slot 0 and is refused before
// its region is touched.
bool IsObjectStart(TValue v)
{
    const uint16_t slot = SlotOfHandle[v >> 16];
    if (slot == 0)
        return false;
    const uint16_t offset = v & 0xFFFF;
    // The masked value is the region's own reference, through which its header gives the current
    // fill.
    if (slot == UnmappedSlot)
        return offset >= RegionHeaderSize && offset < RegionHeaderSize + Region(v & 0xFFFF0000u).Used;
    return (StartMaps[slot - 1][offset / 64] >> (offset % 64) & 1) != 0;
}

void Check(TValue v, const char* what)
{
    if (v != Nil && !IsObjectStart(v))
        Fail(what, v);
}

void CheckTagged(TValue v, TTag tag, const char* what)
{
    // The reference is checked first, because TagOf reads memory through it. Nil passes whatever
    // tag is asked for.
    Check(v, what);
    if (v != Nil && TagOf(v) != tag)
        Fail(what, v);
}

uint16_t AgeOf(TValue v) { return AgeOfHandle[v >> 16]; }

// Without a write barrier a young collection scans no older region, so an
// object may refer only to symbols and to objects of its own or an older
// region.
void CheckAge(TValue holder, TValue v, const char* what)
{
    // Ages grow towards older regions: a holder of age 3 may refer to ages 3 and 4, but not to 2.
    // Age 0 on either side ends the test, as symbol regions take no part in the order.
    const uint16_t holderAge = AgeOf(holder);
    if (holderAge == 0 || v == Nil || AgeOf(v) == 0 || AgeOf(v) >= holderAge)
        return;
    const TValue holderRegion = holder & 0xFFFF0000u;
    const TValue region = v & 0xFFFF0000u;
    std::fprintf(stderr,
                 "heap check: %s at %08x (tag %u) in region %08x (generation %u) refers to %08x (tag %u) in younger "
                 "region %08x (generation %u)\n",
                 what, static_cast<unsigned>(holder), static_cast<unsigned>(TagOf(holder)),
                 static_cast<unsigned>(holderRegion), unsigned{Region(holderRegion).Generation},
                 static_cast<unsigned>(v), static_cast<unsigned>(TagOf(v)), static_cast<unsigned>(region),
                 unsigned{Region(region).Generation});
    InternalError(1);
}

// A region's summary lists every other object region the objects it covers refer to, with a
// span that holds each referring object, or an older collection would pass them by.
void CheckSummary(TValue holder, TValue v, const char* what)
{
    // References within one region need no entry, and a holder at or beyond Covered is not yet
    // described by the summary, so neither is tested.
    const uint16_t region = static_cast<uint16_t>(holder >> 16), target = static_cast<uint16_t>(v >> 16);
    const uint16_t offset = holder & 0xFFFF;
    if (AgeOf(holder) == 0 || v == Nil || AgeOf(v) == 0 || target == region ||
        offset >= RegionSummaries[region].Covered)
        return;
    const TSummaryTarget* entry = SummaryTarget(region, target);
    // The span is inclusive and compared with the start of the holder, not with the place of the
    // field: a span from 40 to 200 accepts a holder at 200 but not one at 208.
    if (entry != nullptr && entry->First <= offset && offset <= entry->Last)
        return;
    std::fprintf(stderr, "heap check: %s at %08x in region %08x refers to region %08x missing from its summary\n", what,
                 static_cast<unsigned>(holder), static_cast<unsigned>(holder & 0xFFFF0000u),
                 static_cast<unsigned>(v & 0xFFFF0000u));
    InternalError(1);
}

// A reference an object holds and the collector follows.
void CheckHeld(TValue holder, TValue v, const char* what)
{
    // Must come first: the two later checks look up the region of v, and the age report reads its
    // tag and header.
    Check(v, what);
    CheckAge(holder, v, what);
    CheckSummary(holder, v, what);
}

void CheckObject(TValue v)
{
    switch (TagOf(v)) {
    case TTag::ListCell:
        CheckHeld(v, Cell(v).First, "list cell first");
        CheckHeld(v, Cell(v).Rest, "list cell rest");
        break;
    case TTag::Atom:
        // Kinds above ArrayKind encode the number of items, each a 4-byte reference: ArrayKind + 3
        // means three items and needs a Capacity of at least 12. Atoms of other kinds hold no
        // references to check here.
        if (Atom(v).Kind > ArrayKind) {
            const unsigned items = Atom(v).Kind - ArrayKind;
            if (Atom(v).Capacity < 4 * items)
                Fail("array larger than its atom", v);
            for (unsigned n = 1; n <= items; ++n)
                CheckHeld(v, ArrayItem(v, n), "array item");
        }
        break;
    case TTag::PrefixedWord:
        CheckHeld(v, PrefixedWord(v).Word, "prefixed word");
        break;
    // Plain checks suffice here: for a holder in a symbol region, whose age is 0, the age and
    // summary checks would return at once.
    case TTag::Symbol: {
        const TSymbol& s = Symbol(v);
        CheckTagged(s.Left, TTag::Symbol, "symbol left");
        CheckTagged(s.Right, TTag::Symbol, "symbol right");
        Check(s.Name, "symbol name");
        Check(s.Value, "symbol value");
        Check(s.Procedure, "symbol procedure");
        Check(s.PropertyList, "symbol property list");
        break;
    }
    case TTag::SavedBinding:
        CheckTagged(SavedBinding(v).Symbol, TTag::Symbol, "binding symbol");
        CheckHeld(v, SavedBinding(v).SavedValue, "binding value");
        CheckHeld(v, SavedBinding(v).Next, "binding next");
        break;
    case TTag::Turtle:
        CheckTagged(Turtle(v).Next, TTag::Turtle, "turtle next");
        break;
    // Stack elements and frames also end up here; those still in use are checked from the stack
    // roots in CheckRoots.
    default:
        break;
    }
}

// Needs the start maps of this region and the slots of all others, since an object may refer to
// any of them. CheckHeap therefore maps every region before the first call.
void CheckRegionObjects(TValue region)
{
    const size_t end = RegionHeaderSize + Region(region).Used;
    for (size_t offset = RegionHeaderSize; offset < end;) {
        const TValue v = region | static_cast<TValue>(offset);
        CheckObject(v);
        offset += ObjectSize(HeapAddress(v));
    }
    // The loop step reads NextInRegion only after the body has accepted the phase, so a bad link
    // is reported before it is followed.
    for (TValue phase = Region(region).FirstPhase; phase != Nil; phase = ImagePhase(phase).NextInRegion) {
        CheckTagged(phase, TTag::ImagePhase, "phase chain");
        if ((phase >> 16) != (region >> 16))
            Fail("phase chained in another region", phase);
    }
}

// The heights and filters that let a pop pass the stack marks by.
void CheckMarkFilters()
{
    if (OpStackHeight != FrameChainHeight(OpStack))
        Fail("frame stack height", OpStack);
    for (unsigned i = 0; i < OpStackRootCount; ++i) {
        // Bound by reference on purpose: the ceiling test recognizes the last segment by its
        // address, which a copy would never match. Lower segments may exceed the ceiling without
        // failing.
        for (const TStackSegment& segment : FrameStackMarks[i].Segments) {
            if (segment.Height != FrameChainHeight(segment.Top))
                Fail("frame mark height", segment.Top);
            if (segment.Height > FrameMarkCeiling && &segment == &FrameStackMarks[i].Segments.back())
                Fail("frame mark above the ceiling", segment.Top);
        }
    }
    for (unsigned i = 0; i < ValueStackRootCount; ++i) {
        const TStackMarks& marks = ValueStackMarks[i];
        // The test goes one way only. A missing bit would let a pop skip a mark, whereas a bit
        // left over without a mark is accepted. Empty mark lists are skipped before Mark() is
        // asked.
        if (!marks.Segments.empty() && (ValueMarkFilter & ValueMarkBit(marks.Mark())) == 0)
            Fail("value mark not in the filter", marks.Mark());
    }
}

void CheckRoots()
{
    // The stack holds addresses of variables, so the current value of each variable is what gets
    // checked.
    for (unsigned i = 0; i < ProtectCount; ++i)
        Check(*ProtectStack[i], "protected variable");
    for (unsigned i = 0; i < ValueStackRootCount; ++i) {
        for (TValue e = *ValueStackRoots[i]; e != Nil; e = StackElement(e).Next) {
            CheckTagged(e, TTag::StackElement, "value stack");
            Check(StackElement(e).Value, "value stack item");
        }
    }
    for (unsigned i = 0; i < OpStackRootCount; ++i) {
        for (TValue f = *OpStackRoots[i]; f != Nil; f = Frame(f).Next) {
            CheckTagged(f, TTag::OpFrame, "frame stack");
            const TOpFrame& frame = Frame(f);
            for (TValue field : {frame.Item, frame.Lines, frame.Extra, frame.SavedStack, frame.SavedItem})
                Check(field, "frame field");
        }
    }
    // Comes after the loops over the stacks, because counting the height follows the same frame
    // links they have just checked.
    CheckMarkFilters();
    for (TValue t = TurtleList; t != Nil; t = Turtle(t).Next) {
        CheckTagged(t, TTag::Turtle, "turtle list");
        Check(Turtle(t).Shape, "turtle shape");
        Check(Turtle(t).TintCache, "turtle tint cache");
        CheckTagged(Turtle(t).NextTold, TTag::Turtle, "told chain");
    }
    CheckTagged(TurtleTemplate, TTag::Turtle, "turtle template");
    if (TurtleTemplate != Nil)
        Check(Turtle(TurtleTemplate).Shape, "template shape");
}

// Checks the objects of every region (full) or of the object head and the
// symbol chain only, and every root.
void CheckHeap(bool full)
{
    // Has to run before the list is cleared; a handle left set would make references into a
    // released region look valid.
    for (uint16_t handle : MappedHandles) {
        SlotOfHandle[handle] = 0;
        AgeOfHandle[handle] = 0;
    }
    MappedHandles.clear();
    StartMaps.clear();
    // The head of the chain gets age 1, the next region 2, and so on.
    uint16_t age = 0;
    for (TValue region = ObjectRegions; region != Nil; region = Region(region).Next) {
        AgeOfHandle[region >> 16] = ++age;
        if (full || region == ObjectRegions)
            MapRegionStarts(region);
        else
            MapRegionBounds(region);
    }
    // Symbol regions are mapped exactly in partial checks too, and their age stays 0.
    for (TValue region = SymbolRegions; region != Nil; region = Region(region).Next)
        MapRegionStarts(region);
    for (TValue region = ObjectRegions; region != Nil && (full || region == ObjectRegions);
         region = Region(region).Next)
        CheckRegionObjects(region);
    for (TValue region = SymbolRegions; region != Nil; region = Region(region).Next)
        CheckRegionObjects(region);
    CheckRoots();
}

}  // namespace

void VerifyHeap() { CheckHeap(true); }

// After an older collection the check is full and the counter stands still, because the increment
// is not evaluated. Otherwise calls 64, 128 and so on are full and those between are partial.
void VerifyAfterCollection(bool older) { CheckHeap(older || ++YoungChecks % FullCheckInterval == 0); }

}  // namespace kestrando

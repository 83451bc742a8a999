/*
 * Allocates objects by advancing Used in the head region of a chain, and decides which collections
 * run on the way. TakeFromHead serves the common case; CleanAndAllocate takes the rest, going from
 * a due older region or a young collection to a new head, then a full collection, and at last
 * error 9. An object region that stops being the head goes to AgeList, where its Deadline is
 * compared with AllocatedTotal. InitHeap must succeed before anything else here, since it makes
 * both chain heads and registers the roots.
 */
#include "interpreter/heap/regions.h"

#include <cstdlib>
#include <cstring>
#include <string_view>

#include "interpreter/base/error_state.h"
#include "interpreter/heap/catch_frame.h"
#include "interpreter/heap/collection_log.h"
#include "interpreter/heap/collector.h"
#include "interpreter/heap/objects.h"
#include "interpreter/heap/region_blocks.h"
#include "interpreter/heap/roots.h"
#include "interpreter/heap/stack_marks.h"
#include "interpreter/heap/value_stack.h"

namespace kestrando {

TValue ObjectRegions = Nil;
TValue SymbolRegions = Nil;
TValue AgeList = Nil;
int64_t AllocatedTotal = 0;
uint16_t MaxRegion = 32000;
uint16_t MergeLimit = 60000;
uint16_t SmallRegion = 6400;
uint16_t SpareBlock = 0;
uint16_t SpareSize = 0;
uint32_t CreatedImages = 0;
uint32_t DeletedImages = 0;
bool CollectorStress = false;

namespace {

void IgnoreBitmapHandle(uint16_t) { }

// The collection schedule makes the time a runaway recursion takes to fill the heap grow faster
// than the heap: a few seconds at this size.
constexpr size_t DefaultBudget = 64 * 1024 * 1024;
// In stress mode every allocation runs a young collection, and every
// StressFullInterval-th one a full collection instead.
constexpr unsigned StressFullInterval = 500;

bool Verify = false;
unsigned StressCount = 0;

bool EnvironmentSwitch(const char* name)
{
    const char* value = std::getenv(name);
    // Only the exact text "1" counts; "true" or an empty value leaves the switch off.
    return value != nullptr && std::string_view(value) == "1";
}

size_t BudgetFromEnvironment()
{
    const char* value = std::getenv("KESTRANDO_HEAP_BUDGET");
    if (value == nullptr || *value == '\0')
        return DefaultBudget;
    char* end = nullptr;
    const unsigned long long bytes = std::strtoull(value, &end, 10);
    // A number with anything after it is refused as a whole: "64M" stops at the M and gives the
    // default, not 64 bytes.
    return *end == '\0' ? static_cast<size_t>(bytes) : DefaultBudget;
}

size_t Room(TValue chain)
{
    const TRegionHeader& head = Region(chain);
    // Used and Capacity both count object bytes without the header, so their difference is the
    // free space.
    return static_cast<size_t>(head.Capacity) - head.Used;
}

[[noreturn]] void OutOfMemory()
{
    ErrorCode = 9;
    JumpToCatchFrame(1024);
}

// A new head for chain; the old head retires to the age list.
bool OpenHead(TValue& chain)
{
    const TValue old = chain;
    TRegionHeader& header = Region(old);
    TValue head;
    if (!CreateRegion(head, MaxRegion, header.Flags, static_cast<uint16_t>(header.Generation + 1), 0, Nil, old))
        return false;
    // chain changes only once the new region exists; after a failure the caller still has the old
    // head.
    chain = head;
    TRegionHeader& retired = Region(old);
    if ((retired.Flags & NeverCollected) == 0) {
        retired.Collections = 1;
        AgeInsert(old);
    }
    return true;
}

bool KeepHead(TValue chain, size_t bytes)
{
    const TRegionHeader& head = Region(chain);
    // A head is kept while at most four fifths full, and after more than 20 collections only while
    // it holds no more than SmallRegion. With a capacity of 32000 the first limit is 25600 bytes;
    // at 21 collections it drops to 6400.
    return Room(chain) >= bytes && head.Used <= head.Capacity - head.Capacity / 5 &&
           (head.Collections <= 20 || head.Used <= SmallRegion);
}

void CollectDueRegion()
{
    if (AgeList == Nil || Region(AgeList).Deadline > AllocatedTotal)
        return;
    TValue region = AgeList;
    AgeRemove(region);
    const TCollectResult result = Collect(region, true, SmallRegion);
    // The region left the list above, so one that was skipped, or that is not the head and still
    // has no deadline, must be put back or it would never come due.
    if (result == TCollectResult::Skipped || (region != ObjectRegions && Region(region).Deadline == NeverDeadline))
        AgeInsert(region);
}

void StressCollection()
{
    if (++StressCount % StressFullInterval == 0)
        BigClean();
    else
        Collect(ObjectRegions, false, SmallRegion);
}

void CleanPass()
{
    Collect(ObjectRegions, false, MergeLimit);
    TValue region = Region(ObjectRegions).Next;
    while (region != Nil) {
        const TCollectResult result = Collect(region, true, MergeLimit);
        // After a merge region is not advanced, so the loop goes on with what Collect left in it.
        if (result != TCollectResult::Merged)
            region = Region(region).Next;
    }
}

void MakeTurtleTemplate()
{
    TurtleTemplate = CleanIfNeeded(sizeof(TTurtle), ObjectRegions);
    TTurtle& turtle = Turtle(TurtleTemplate);
    // Allocation only advances Used, so the record is cleared before the defaults that are not
    // zero are set.
    std::memset(&turtle, 0, sizeof turtle);
    turtle.Tag = static_cast<uint8_t>(TTag::Turtle);
    turtle.Phase = 1;
    turtle.PenState = 1;
    turtle.PenColour = 0;
    turtle.PenWidth = 1;
    turtle.ModeFlags = 1;
}

}  // namespace

// Starts as a function that does nothing, so phases can be released before the graphics side sets
// its own.
void (*DeleteBitmapHandle)(uint16_t handle) = IgnoreBitmapHandle;

void SetCollectorStress(bool on)
{
    CollectorStress = on;
    StressCount = 0;
}

void SetHeapVerify(bool on) { Verify = on; }

bool HeapVerifyOn() { return Verify; }

bool InitHeap()
{
    const size_t budget = BudgetFromEnvironment();
    ResetRegionBlocks(budget);
    OpenCollectionLog();
    CallDepth = 0;
    // The sizes follow the budget: 64 MiB gives regions of 32000, merging up to 60000 and a small
    // size of 6400; a budget of 300000 gives 10000, 10000 and 2000. They must be set before the
    // reserve and the first regions, which are sized by MaxRegion.
    MaxRegion = budget < 250000 ? 5000 : budget < 400000 ? 10000 : 32000;
    MergeLimit = MaxRegion == 32000 ? 60000 : MaxRegion;
    SmallRegion = MaxRegion / 5;
    // Room for a new head in each chain.
    HoldEmergencyReserve(2 * BlockBytes(MaxRegion));
    AllocatedTotal = 0;
    AgeList = Nil;
    CreatedImages = 0;
    DeletedImages = 0;
    ObjectRegions = Nil;
    SymbolRegions = Nil;
    SetCollectorStress(EnvironmentSwitch("KESTRANDO_GC_STRESS"));
    SetHeapVerify(EnvironmentSwitch("KESTRANDO_HEAP_VERIFY"));

    TValue spare;
    if (!CreateRegion(spare, MaxRegion, 0, 0, 0, Nil, Nil))
        return false;
    ReleaseRegion(spare);
    if (!CreateRegion(ObjectRegions, MaxRegion, 0, 0, 0, Nil, Nil))
        return false;
    // OpenHead copies the flags and adds one to the generation, so every later symbol region is
    // also exempt from collection and counts on from 0x8000.
    if (!CreateRegion(SymbolRegions, MaxRegion, NeverCollected, 0x8000, 0, Nil, Nil))
        return false;

    ValueStack = Nil;
    OpStack = Nil;
    OpStackHeight = 0;
    TurtleList = Nil;
    TurtleTemplate = Nil;
    McINotifyList = Nil;
    FreeStackElements = Nil;
    FreeOpFrames = Nil;
    // The counts are zeroed before the registrations below, and the variables are nil by then. All
    // of them must be registered before MakeTurtleTemplate, whose allocation may collect.
    ProtectCount = 0;
    ValueStackRootCount = 0;
    OpStackRootCount = 0;
    DropStackMarks();
    RegisterValueStackRoot(ValueStack);
    RegisterFrameStackRoot(OpStack);
    Protect(McINotifyList);
    Protect(TurtleList);
    Protect(TurtleTemplate);
    MakeTurtleTemplate();
    return true;
}

TValue CleanAndAllocate(size_t bytes, TValue& chain)
{
    // Even an empty new head could not hold more than MaxRegion bytes.
    if (bytes > MaxRegion)
        OutOfMemory();
    // Counted before the deadline test, so this allocation can itself make a region due, just as
    // in TakeFromHead, which counts nothing when it returns nil.
    AllocatedTotal += static_cast<int64_t>(bytes);
    if (CollectorStress)
        StressCollection();

    if (Room(chain) >= bytes) {
        CollectDueRegion();
    } else {
        if ((Region(chain).Flags & NeverCollected) == 0)
            Collect(chain, false, SmallRegion);
        // If no new head can be made, a head that KeepHead turned down still serves while the
        // object fits. Otherwise a full collection frees memory for a second try, whose outcome
        // the room test below judges.
        if (!KeepHead(chain, bytes) && !OpenHead(chain) && Room(chain) < bytes) {
            BigClean();
            OpenHead(chain);
        }
    }

    if (Room(chain) < bytes) {
        // Given up before the jump, so that the recovery code can still open new heads.
        ReleaseEmergencyReserve();
        OutOfMemory();
    }
    TRegionHeader& head = Region(chain);
    // The handle fills the upper 16 bits and the byte offset the lower: handle 3 with 100 bytes
    // used gives 0x0003008C, offset 140. Used must therefore stay small enough for the offset to
    // fit 16 bits.
    const TValue fresh = chain | static_cast<TValue>(RegionHeaderSize + head.Used);
    head.Used = static_cast<uint16_t>(head.Used + bytes);
    return fresh;
}

void BigClean()
{
    const auto start = CollectionLogOpen() ? std::chrono::steady_clock::now() : std::chrono::steady_clock::time_point();
    CleanPass();
    CleanPass();
    Region(ObjectRegions).Deadline = NeverDeadline;
    // The age list is rebuilt from nothing: old links are wiped in every region first, then all
    // but the head are inserted again.
    for (TValue region = ObjectRegions; region != Nil; region = Region(region).Next) {
        Region(region).AgeNext = Nil;
        Region(region).AgePrev = Nil;
    }
    AgeList = Nil;
    for (TValue region = Region(ObjectRegions).Next; region != Nil; region = Region(region).Next)
        AgeInsert(region);
    if (CollectionLogOpen()) {
        size_t kept = 0;
        for (TValue region = ObjectRegions; region != Nil; region = Region(region).Next)
            kept += Region(region).Used;
        LogCollection("full", kept, start);
    }
}

void ReleasePhaseBitmaps(TImagePhase& phase)
{
    // The phase record is packed: its fields are read and written by value.
    if (phase.ColourBitmap != 0)
        DeleteBitmapHandle(phase.ColourBitmap);
    if (phase.MaskBitmap != 0)
        DeleteBitmapHandle(phase.MaskBitmap);
    // Zero means no bitmap, so releasing the same phase again deletes nothing twice.
    phase.ColourBitmap = 0;
    phase.MaskBitmap = 0;
}

void DeleteAllImageHandles()
{
    for (TValue region = ObjectRegions; region != Nil; region = Region(region).Next) {
        for (TValue phase = Region(region).FirstPhase; phase != Nil; phase = ImagePhase(phase).NextInRegion) {
            ReleasePhaseBitmaps(ImagePhase(phase));
        }
    }
}

}  // namespace kestrando

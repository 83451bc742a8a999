#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

#include "interpreter/base/heap_value.h"

namespace kestrando {

struct TImagePhase;

#pragma pack(push, 1)

// The first 40 bytes of every region block; objects follow at byte 40.
// Far links are region references (handle << 16).
struct TRegionHeader {
    uint16_t Flags;
    uint16_t Capacity;
    uint16_t Generation;
    uint16_t Collections;
    int64_t Deadline;
    TValue Prev;
    TValue Next;
    TValue AgeNext;
    TValue AgePrev;
    uint16_t Used;
    TValue FirstPhase;
    uint16_t Handle;
};

#pragma pack(pop)

static_assert(sizeof(TRegionHeader) == 40);

constexpr size_t RegionHeaderSize = 40;
constexpr uint16_t NeverCollected = 0x0001;  // Flags bit of the symbol chain
constexpr int64_t NeverDeadline = INT64_MAX;

extern uint8_t* RegionBlocks[0x10000];

inline TRegionHeader& Region(TValue region) { return *reinterpret_cast<TRegionHeader*>(RegionBlocks[region >> 16]); }

extern TValue ObjectRegions;  // head (newest) of the object chain
extern TValue SymbolRegions;  // head of the symbol chain
extern TValue AgeList;        // older object regions by Deadline
extern int64_t AllocatedTotal;
extern uint16_t MaxRegion;
extern uint16_t MergeLimit;
extern uint16_t SmallRegion;
extern uint16_t SpareBlock;  // handle of the reserve block, 0 when none
extern uint16_t SpareSize;
extern uint32_t CreatedImages;
extern uint32_t DeletedImages;

// Starts a fresh heap: drops every earlier region, root and protection, then
// builds the chains, the stacks and the template turtle. The budget comes from
// KESTRANDO_HEAP_BUDGET (bytes, default 64 MiB); KESTRANDO_GC_STRESS=1 and
// KESTRANDO_HEAP_VERIFY=1 switch on the modes below. False when a region
// cannot be made.
bool InitHeap();

// Set by SetCollectorStress.
extern bool CollectorStress;

// CleanIfNeeded's full path: the collections due, stress mode and the opening of regions.
TValue CleanAndAllocate(size_t bytes, TValue& chain);

// The reference of bytes fresh bytes in the head of chain when the head has room and no older
// region is due (no collection can run), else nil.
inline TValue TakeFromHead(size_t bytes, TValue chain)
{
    TRegionHeader& head = Region(chain);
    if (CollectorStress || bytes > MaxRegion || bytes > static_cast<size_t>(head.Capacity) - head.Used ||
        (AgeList != Nil && Region(AgeList).Deadline <= AllocatedTotal + static_cast<int64_t>(bytes)))
        return Nil;
    AllocatedTotal += static_cast<int64_t>(bytes);
    const TValue fresh = chain | static_cast<TValue>(RegionHeaderSize + head.Used);
    head.Used = static_cast<uint16_t>(head.Used + bytes);
    return fresh;
}

// The reference of bytes fresh bytes in the head of chain (ObjectRegions or
// SymbolRegions), collecting and opening regions as needed. Out of memory is
// error 9 through the recovery point (InternalError 1024 with none armed).
inline TValue CleanIfNeeded(size_t bytes, TValue& chain)
{
    const TValue fresh = TakeFromHead(bytes, chain);
    return fresh != Nil ? fresh : CleanAndAllocate(bytes, chain);
}

// Full collection of the object chain.
void BigClean();

// At exit: deletes the bitmaps of every image phase still in a region.
void DeleteAllImageHandles();

// Deletes one bitmap handle of an image phase; set by the graphics side.
extern void (*DeleteBitmapHandle)(uint16_t handle);

// Deletes the phase's bitmaps and zeroes their handles.
void ReleasePhaseBitmaps(TImagePhase& phase);

// .mem: the memory statistics, one call of writeLine per line.
void WriteMemoryStatistics(const std::function<void(std::string_view line)>& writeLine);

// Stress mode: a young collection at every allocation, a full one now and then.
void SetCollectorStress(bool on);
// After every collection, check that the references hit live objects and
// that no object refers to one in a younger region (in full after full and
// older collections, and after every 64th young one).
void SetHeapVerify(bool on);
// The check itself; a failure is fatal internal error 1.
void VerifyHeap();

// Bytes the regions and the reserve block may hold together.
size_t HeapBudget();

}  // namespace kestrando

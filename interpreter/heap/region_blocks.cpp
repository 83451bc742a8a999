/*
 * Maps the memory blocks behind regions, charges them to a byte budget and keeps the region chains
 * and the age list linked. CreateRegion gets its block through ObtainBlock, which checks the
 * budget and drops the spare block when room is short; ReleaseRegion turns a block into the spare
 * or hands it to UnmapBlock. InUse counts live regions and the spare, while blocks in KeptBlocks
 * are not charged. Releasing a region leaves its links alone, so UnlinkRegion and AgeRemove, which
 * read its header, have to come first.
 */
#include "interpreter/heap/region_blocks.h"
#include "interpreter/heap/region_summaries.h"

#include <sys/mman.h>

#include <cstring>
#include <deque>
#include <iterator>
#include <map>
#include <utility>
#include <vector>

#include "interpreter/heap/objects.h"
#include "interpreter/heap/regions.h"

namespace kestrando {

uint8_t* RegionBlocks[0x10000];

namespace {

constexpr size_t BlockReserve = 0x10000;
constexpr size_t PageSize = 4096;

size_t StartBudget = 0;
size_t Budget = 0;
size_t InUse = 0;
size_t Reserve = 0;
bool ReserveReleased = false;
// Handle 0 stands for no block, so numbering starts at 1. The 32 bits let the counter reach
// 0x10000, which means that every handle has been issued once.
uint32_t NextHandle = 1;
// Freed handles are taken again only when every handle has been used, so a
// stale reference reaches no block rather than a live region.
std::deque<uint16_t> FreeHandles;
// Address space of freed blocks kept mapped for the next blocks, which saves the
// system calls and page faults of a fresh mapping at every collection.
constexpr size_t KeptBlockLimit = 16;
std::vector<uint8_t*> KeptBlocks;
// AgeList by deadline and order of insertion, to find a new region's place; emptied
// whenever AgeList is found empty.
std::map<std::pair<int64_t, uint64_t>, TValue> AgeIndex;
uint64_t AgeInsertions = 0;
std::pair<int64_t, uint64_t> AgeKeys[0x10000];

uint16_t MapBlock()
{
    uint16_t handle;
    if (NextHandle <= 0xFFFF)
        handle = static_cast<uint16_t>(NextHandle);
    else if (!FreeHandles.empty())
        handle = FreeHandles.front();
    else
        return 0;
    uint8_t* block;
    if (!KeptBlocks.empty()) {
        block = KeptBlocks.back();
        KeptBlocks.pop_back();
    } else {
        void* mapped =
            mmap(nullptr, BlockReserve, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (mapped == MAP_FAILED)
            return 0;
        block = static_cast<uint8_t*>(mapped);
    }
    // The handle is used up only now, so a failed mmap leaves NextHandle and FreeHandles as they
    // were.
    if (NextHandle <= 0xFFFF)
        ++NextHandle;
    else
        FreeHandles.pop_front();
    RegionBlocks[handle] = block;
    return handle;
}

void UnmapBlock(uint16_t handle)
{
    if (KeptBlocks.size() < KeptBlockLimit)
        KeptBlocks.push_back(RegionBlocks[handle]);
    else
        munmap(RegionBlocks[handle], BlockReserve);
    RegionBlocks[handle] = nullptr;
    FreeHandles.push_back(handle);
}

size_t SpareBytes() { return SpareBlock == 0 ? 0 : BlockBytes(SpareSize); }

// The blocks in use; the spare block counts as free room, as it is given up before the budget
// refuses.
size_t HeldBytes() { return InUse - SpareBytes(); }

// A grown budget goes back to its start once the blocks in use allow it.
void RetakeReserve()
{
    if (!ReserveReleased || HeldBytes() + Reserve > Budget)
        return;
    ReserveReleased = false;
    // With a start budget of 1000 grown to 1100 and a reserve of 100, 950 held bytes restore the
    // reserve but leave the budget at 1100; at 900 it returns to 1000.
    if (HeldBytes() + Reserve <= StartBudget)
        Budget = StartBudget;
}

void FreeSpare()
{
    if (SpareBlock == 0)
        return;
    InUse -= BlockBytes(SpareSize);
    UnmapBlock(SpareBlock);
    SpareBlock = 0;
    SpareSize = 0;
    RetakeReserve();
}

// A reserve larger than the budget is ignored, as the unsigned subtraction would wrap to a huge
// limit.
size_t Limit() { return ReserveReleased || Reserve > Budget ? Budget : Budget - Reserve; }

// With a limit of 900 and 880 in use, 60 more bytes pass when 50 are about to be released: 940
// against 950.
bool WithinBudget(size_t more, size_t reclaimed) { return InUse + more <= Limit() + reclaimed; }

uint16_t ObtainBlock(size_t capacity, size_t reclaimed)
{
    if (!WithinBudget(BlockBytes(capacity), reclaimed))
        FreeSpare();
    if (!WithinBudget(BlockBytes(capacity), reclaimed))
        return 0;
    uint16_t handle = MapBlock();
    if (handle == 0 && SpareBlock != 0) {
        FreeSpare();
        handle = MapBlock();
    }
    if (handle != 0)
        InUse += BlockBytes(capacity);
    return handle;
}

}  // namespace

void ResetRegionBlocks(size_t budget)
{
    // Reused handles lie below NextHandle too, so this loop reaches the spare as well as the
    // regions. The region chains and AgeList are not touched here.
    for (uint32_t handle = 1; handle < NextHandle; ++handle) {
        if (RegionBlocks[handle] != nullptr) {
            munmap(RegionBlocks[handle], BlockReserve);
            RegionBlocks[handle] = nullptr;
        }
    }
    for (uint8_t* block : KeptBlocks)
        munmap(block, BlockReserve);
    KeptBlocks.clear();
    NextHandle = 1;
    FreeHandles.clear();
    StartBudget = budget;
    Budget = budget;
    InUse = 0;
    Reserve = 0;
    ReserveReleased = false;
    SpareBlock = 0;
    SpareSize = 0;
}

size_t BudgetInUse() { return InUse; }

void HoldEmergencyReserve(size_t bytes)
{
    Reserve = bytes;
    ReserveReleased = false;
}

void ReleaseEmergencyReserve() { ReserveReleased = true; }

void RenewEmergencyReserve()
{
    // With a start budget of 1000, a reserve of 100 and 950 bytes held, 1050 exceeds the budget,
    // so it grows to 1100. The reserve stays released until RetakeReserve finds room for it.
    if (ReserveReleased && HeldBytes() + Reserve > Budget && Budget + Reserve <= 2 * StartBudget)
        Budget += Reserve;
}

size_t HeapBudget() { return Budget; }

bool CreateRegion(TValue& region, uint16_t capacity, uint16_t flags, uint16_t generation, uint16_t collections,
                  TValue prev, TValue next, size_t reclaimed)
{
    uint16_t handle = ObtainBlock(capacity, reclaimed);
    if (handle == 0)
        return false;
    region = static_cast<TValue>(handle) << 16;
    RegionSummaries[handle] = TRegionSummary{};
    TRegionHeader& header = Region(region);
    header = TRegionHeader{};
    header.Flags = flags;
    header.Capacity = capacity;
    header.Generation = generation;
    header.Collections = collections;
    header.Deadline = NeverDeadline;
    header.Prev = prev;
    header.Next = next;
    header.Handle = handle;
    if (prev != Nil)
        Region(prev).Next = region;
    if (next != Nil)
        Region(next).Prev = region;
    return true;
}

void ReleaseRegion(TValue region)
{
    const auto handle = static_cast<uint16_t>(region >> 16);
    const uint16_t capacity = Region(region).Capacity;
    // The block changes its role, not its size, so InUse stays as it is; HeldBytes leaves the
    // spare out.
    if (capacity > SpareSize) {
        FreeSpare();
        SpareBlock = handle;
        SpareSize = capacity;
        return;
    }
    InUse -= BlockBytes(capacity);
    UnmapBlock(handle);
    RetakeReserve();
}

bool ResizeRegion(TValue region, size_t capacity, size_t reclaimed)
{
    TRegionHeader& header = Region(region);
    // The header shares the 64 KiB with the contents, so the largest capacity is 65496.
    if (BlockBytes(capacity) > BlockReserve)
        return false;
    if (capacity > header.Capacity && !WithinBudget(capacity - header.Capacity, reclaimed))
        return false;
    InUse = InUse - header.Capacity + capacity;
    const size_t oldEnd = BlockBytes(header.Capacity);
    const size_t newEnd = BlockBytes(capacity);
    header.Capacity = static_cast<uint16_t>(capacity);
    // Only whole pages past the new end are given back. Shrinking from 12000 to 5000 moves the end
    // from 12040 to 5040, so pages from 8192 on are dropped; from 10000 to 9000 none is.
    const size_t firstFreePage = (newEnd + PageSize - 1) / PageSize * PageSize;
    if (newEnd < oldEnd && firstFreePage < oldEnd)
        madvise(RegionBlocks[region >> 16] + firstFreePage, BlockReserve - firstFreePage, MADV_DONTNEED);
    RetakeReserve();
    return true;
}

void UnlinkRegion(TValue region)
{
    TRegionHeader& header = Region(region);
    // This runs while Prev still leads to the younger regions. Removing generation 2 from 3, 2, 1
    // turns the 3 into 2, which leaves no gap.
    for (TValue younger = header.Prev; younger != Nil; younger = Region(younger).Prev)
        --Region(younger).Generation;
    if (header.Prev != Nil)
        Region(header.Prev).Next = header.Next;
    if (header.Next != Nil)
        Region(header.Next).Prev = header.Prev;
    if (ObjectRegions == region)
        ObjectRegions = header.Next;
    if (SymbolRegions == region)
        SymbolRegions = header.Next;
    header.Prev = Nil;
    header.Next = Nil;
}

void AgeInsert(TValue region)
{
    TRegionHeader& header = Region(region);
    // The cast makes the product 64 bits wide. With AllocatedTotal 100000, Collections 2 and
    // MaxRegion 8000 the deadline is 148000.
    header.Deadline = AllocatedTotal + static_cast<int64_t>(header.Collections) * 3 * MaxRegion;
    if (AgeList == Nil)
        AgeIndex.clear();
    // The insertion number keeps keys of equal deadlines distinct and puts the later region
    // behind. AgeKeys holds one key per handle, so a region must leave the list before it is
    // inserted again.
    const std::pair<int64_t, uint64_t> key{header.Deadline, ++AgeInsertions};
    const auto place = AgeIndex.emplace(key, region).first;
    AgeKeys[region >> 16] = key;
    const TValue after = std::next(place) == AgeIndex.end() ? Nil : std::next(place)->second;
    const TValue before = place == AgeIndex.begin() ? Nil : std::prev(place)->second;
    header.AgePrev = before;
    header.AgeNext = after;
    if (before != Nil)
        Region(before).AgeNext = region;
    else
        AgeList = region;
    if (after != Nil)
        Region(after).AgePrev = region;
}

void AgeRemove(TValue region)
{
    TRegionHeader& header = Region(region);
    // A region without a predecessor that is not the head is in no list. Clearing both links below
    // makes a second call end here.
    if (AgeList != region && header.AgePrev == Nil)
        return;
    AgeIndex.erase(AgeKeys[region >> 16]);
    if (header.AgePrev != Nil)
        Region(header.AgePrev).AgeNext = header.AgeNext;
    else
        AgeList = header.AgeNext;
    if (header.AgeNext != Nil)
        Region(header.AgeNext).AgePrev = header.AgePrev;
    header.AgePrev = Nil;
    header.AgeNext = Nil;
}

bool AddressInHeap(const void* p)
{
    const auto* byte = static_cast<const uint8_t*>(p);
    auto inBlock = [byte](uint16_t handle) {
        const uint8_t* block = RegionBlocks[handle];
        return block != nullptr && byte >= block && byte < block + BlockReserve;
    };
    // The test covers a block's full 64 KiB, beyond its Capacity too. The spare is in neither
    // chain and is asked about separately; blocks in KeptBlocks do not count.
    for (TValue chain : {ObjectRegions, SymbolRegions}) {
        for (TValue region = chain; region != Nil; region = Region(region).Next) {
            if (inBlock(static_cast<uint16_t>(region >> 16)))
                return true;
        }
    }
    return SpareBlock != 0 && inBlock(SpareBlock);
}

}  // namespace kestrando

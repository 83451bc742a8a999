#pragma once

#include <cstddef>
#include <cstdint>

#include "interpreter/base/heap_value.h"

// Region blocks: every block reserves 64 KiB of address space (pages commit
// lazily), so a resize never moves it. The budget counts the blocks'
// capacities plus headers, the reserve block included.

namespace kestrando {

void ResetRegionBlocks(size_t budget);
size_t BudgetInUse();

// The emergency reserve: budget bytes kept from ordinary use. Running out of
// memory gives them up, so that the top level can still read and run a short
// line; they are kept back again once the blocks in use leave room for them.
void HoldEmergencyReserve(size_t bytes);
void ReleaseEmergencyReserve();
// Out of memory has been reported to the user: when data still in use has taken the reserve, the
// budget grows by one reserve, up to twice the budget at start, so that the next line can run.
void RenewEmergencyReserve();

// Makes a region block and links it between prev and next; false when the
// budget (even after dropping the reserve block) or the system refuses.
// reclaimed: block bytes the caller releases right afterwards (a collection's
// from region), not counted against the budget.
bool CreateRegion(TValue& region, uint16_t capacity, uint16_t flags, uint16_t generation, uint16_t collections,
                  TValue prev, TValue next, size_t reclaimed = 0);
// Frees the block, or keeps it as the reserve when it is the largest so far.
void ReleaseRegion(TValue region);
// In place; false when the budget refuses or the block cannot hold it.
bool ResizeRegion(TValue region, size_t capacity, size_t reclaimed = 0);

// Bytes of a block with this capacity, header included.
constexpr size_t BlockBytes(size_t capacity) { return capacity + 40; }

// Takes the region out of its chain; every younger region's Generation drops by 1.
void UnlinkRegion(TValue region);

// Deadline := AllocatedTotal + Collections * 3 * MaxRegion, then into AgeList
// after the regions of an equal or earlier deadline.
void AgeInsert(TValue region);
void AgeRemove(TValue region);

// True when p lies inside a region block or the reserve block.
bool AddressInHeap(const void* p);

}  // namespace kestrando

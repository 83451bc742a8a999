#pragma once

#include <cstdint>
#include <vector>

#include "interpreter/base/heap_value.h"

namespace kestrando {

// What an older collection needs of each younger region: the regions its objects refer to, and
// for each the first and last object that does. Objects are not changed after they are made, so
// the summary of the objects up to Covered stays true while the region takes new objects behind
// them; a scan extends it from Covered on. An older collection scans a younger region from
// Covered, and before that only the objects between the first and last that refer to the region
// being collected. Storing a reference into an older object (an array item) drops the summary.
constexpr uint16_t SummaryStart = 40;  // byte of a region's first object
struct TSummaryTarget {
    uint16_t Region;  // handle of the region referred to
    uint16_t First;   // offsets of the first and last object referring to it
    uint16_t Last;
};
// A bit per handle modulo 64: a clear bit proves that no target has such a handle.
inline uint64_t HandleBit(uint16_t handle) { return uint64_t{1} << (handle & 63); }

struct TRegionSummary {
    uint16_t Covered = SummaryStart;  // the objects before this byte are summarised
    std::vector<TSummaryTarget> Targets;
    uint64_t Handles = 0;  // HandleBit of every target
};
extern TRegionSummary RegionSummaries[0x10000];

inline void InvalidateRegionSummary(TValue holder)
{
    TRegionSummary& summary = RegionSummaries[holder >> 16];
    summary.Covered = SummaryStart;
    summary.Targets.clear();
    summary.Handles = 0;
}

// True when the summary covers every object of the region.
bool SummaryComplete(TValue region);

// The summary's entry for target, or nullptr.
inline TSummaryTarget* SummaryTarget(uint16_t region, uint16_t target)
{
    if ((RegionSummaries[region].Handles & HandleBit(target)) == 0)
        return nullptr;
    for (TSummaryTarget& t : RegionSummaries[region].Targets)
        if (t.Region == target)
            return &t;
    return nullptr;
}

inline bool SummaryRefersTo(uint16_t region, uint16_t target) { return SummaryTarget(region, target) != nullptr; }

}  // namespace kestrando

#pragma once

#include <cstdint>
#include <vector>

#include "interpreter/base/heap_value.h"

namespace kestrando {

// What an older collection needs of each younger region: the regions its objects refer to.
// Objects are not changed after they are made, so the summary of the objects up to Covered
// stays true while the region takes new objects behind them; a scan extends it from Covered
// on. A region is scanned only from Covered when its summary names no object of the region
// being collected, and in full otherwise. Storing a reference into an older object (an array
// item) drops the summary.
constexpr uint16_t SummaryStart = 40;  // byte of a region's first object
struct TRegionSummary {
    uint16_t Covered = SummaryStart;  // the objects before this byte are summarised
    std::vector<uint16_t> Targets;    // handles of other regions they refer to
};
extern TRegionSummary RegionSummaries[0x10000];

inline void InvalidateRegionSummary(TValue holder)
{
    TRegionSummary& summary = RegionSummaries[holder >> 16];
    summary.Covered = SummaryStart;
    summary.Targets.clear();
}

// True when the summary covers every object of the region.
bool SummaryComplete(TValue region);

inline bool SummaryRefersTo(uint16_t region, uint16_t target)
{
    for (uint16_t t : RegionSummaries[region].Targets)
        if (t == target)
            return true;
    return false;
}

}  // namespace kestrando

#pragma once

#include <cstdint>
#include <vector>

#include "interpreter/base/heap_value.h"

namespace kestrando {

// What an older collection needs of each younger region: the regions its objects refer to.
// Objects are not changed after they are made, so a region that takes no new objects keeps its
// summary; a region is scanned in full when its summary is not valid (it took new objects or an
// array item was stored) and skipped when it refers to no object of the region being collected.
struct TRegionSummary {
    bool Valid = false;
    std::vector<uint16_t> Targets;  // handles of other regions its objects refer to
};
extern TRegionSummary RegionSummaries[0x10000];

inline void InvalidateRegionSummary(TValue holder) { RegionSummaries[holder >> 16].Valid = false; }

inline bool SummaryRefersTo(uint16_t region, uint16_t target)
{
    for (uint16_t t : RegionSummaries[region].Targets)
        if (t == target)
            return true;
    return false;
}

}  // namespace kestrando

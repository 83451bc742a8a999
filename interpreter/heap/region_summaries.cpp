/*
 * Holds the summary table, indexed by region handle, and tests whether a summary reaches a
 * region's last object.
 */
#include "interpreter/heap/region_summaries.h"

#include "interpreter/heap/regions.h"

namespace kestrando {

static_assert(SummaryStart == RegionHeaderSize);

TRegionSummary RegionSummaries[0x10000];

bool SummaryComplete(TValue region)
{
    return RegionSummaries[region >> 16].Covered == RegionHeaderSize + Region(region).Used;
}

}  // namespace kestrando

/*
 * Holds the summary table, one entry for each possible region handle.
 */
#include "interpreter/heap_region_summaries.h"

TRegionSummary RegionSummaries[0x10000];

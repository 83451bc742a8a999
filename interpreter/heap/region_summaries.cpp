#include "interpreter/heap/region_summaries.h"

TRegionSummary RegionSummaries[0x10000];

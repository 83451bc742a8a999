#include "interpreter/heap/region_summaries.h"

namespace kestrando {

TRegionSummary RegionSummaries[0x10000];

}  // namespace kestrando

#pragma once

#include <cstdint>

#include "interpreter/base/heap_value.h"

namespace kestrando {

enum class TCollectResult {
    Copied,   // the survivors went to a fresh region in the old one's place
    Merged,   // they went into the older neighbour
    Emptied,  // nothing survived an older collection; the region is gone
    Skipped,  // no region could be made; nothing changed
};

// Copies the live objects of one region. region becomes the region that
// holds them (the younger neighbour when Emptied). older: the region is not
// the head; it may merge into its older neighbour when smaller than limit,
// and it is shrunk to its contents afterwards.
TCollectResult Collect(TValue& region, bool older, uint16_t limit);

// True when the heap is checked after every collection.
bool HeapVerifyOn();
// The check after a collection: in full after an older one; after a young
// one the new head, the symbols and the roots, and everything now and then.
void VerifyAfterCollection(bool older);

}  // namespace kestrando

#pragma once

namespace kestrando {

// Connects the Qt platform layer and the heap: graphics-object failures collect the heap,
// the collector deletes bitmaps of dead image phases, platform faults are internal errors.
void ConnectGraphicsToHeap();

}  // namespace kestrando

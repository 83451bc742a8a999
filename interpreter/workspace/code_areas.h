#pragma once
// The clickable code areas that readkey reports: the property list of the
// word codearea, pairs of an area number and a rectangle [left top right
// bottom] in turtle coordinates; and the mouse events readkey reads.

#include <cstdint>

#include "interpreter/base/heap_value.h"

namespace kestrando {

// The code-area list in use: nil until it is built, the empty list when
// there is none. A collector root (InitCodeAreas).
extern TValue CodeAreaCache;
// Every change of a property list forgets it.
void ClearCodeAreaCache();
// Protects the cache for good; after InitHeap.
void InitCodeAreas();

// 0 press, 1 drag, 2 release, 3 box event; the point in picture pixels.
struct TMouseEvent {
    uint8_t Kind = 0;
    int32_t X = 0;
    int32_t Y = 0;
};

// The graphics window's mouse events, filled in by the graphics side.
struct TMouseEventSource {
    virtual ~TMouseEventSource() = default;
    virtual bool Empty() = 0;
    virtual TMouseEvent Front() = 0;
    virtual void PopFront() = 0;
    virtual void Clear() = 0;
    // Forgets that a press was recorded.
    virtual void ClearPressRecorded() = 0;
    // The picture point of the turtle origin.
    virtual int32_t OriginX() = 0;
    virtual int32_t OriginY() = 0;
};
// nullptr: no mouse events.
extern TMouseEventSource* MouseEvents;

// The number of the first code area under the picture point, or nil. A
// rectangle item beyond 32 bits leaves error 27 pending.
TValue CodeAreaAt(int32_t x, int32_t y);

}  // namespace kestrando

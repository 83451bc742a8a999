#pragma once

// The graphics window's mouse events as Logo programs read them: a queue of
// two events that readkey takes from, and the point of the last one taken.

#include <cstdint>

#include "interpreter/base/heap_value.h"

namespace kestrando {

enum class TMouseKind : uint8_t { Press = 0, Drag = 1, Release = 2, Box = 3 };

struct TQueuedMouseEvent {
    TMouseKind Kind = TMouseKind::Press;
    int16_t X = 0;  // picture pixels
    int16_t Y = 0;
};

// Two slots and a count 0-2; slot 1 is taken first.
struct TMouseEventQueue {
    TQueuedMouseEvent Slots[2];
    uint8_t Count = 0;
};
extern TMouseEventQueue MouseEventQueue;

// The picture point of the last event readkey took.
extern int16_t MouseX;
extern int16_t MouseY;

// Adds an event, merging it with those waiting so that a press and its
// release stay and drags are kept to the latest.
void RecordMouseEvent(TMouseKind kind, int x, int y);

// The turtle the mouse holds (dragged or picked for the pop-up menu); a
// collector root for good, nil when none.
extern TValue MouseTurtle;

// The queue as readkey's event source (installed at graphics start).
void InstallMouseEventSource();

void InstallMousePrimitives();

}  // namespace kestrando

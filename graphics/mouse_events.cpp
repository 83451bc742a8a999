/*
 * Keeps up to two waiting mouse events and answers Logo's questions about the mouse.
 * RecordMouseEvent merges an incoming event into MouseEventQueue, and readkey drains the queue
 * through QueueSource, whose PopFront copies the event's point into MouseX and MouseY. mouse and
 * touched work from that stored point, so they describe the last event taken, while mousestate
 * asks the window at the moment of the call. InstallMouseEventSource empties the queue and
 * publishes the source.
 */
#include "graphics/mouse_events.h"

#include <algorithm>

#include "graphics/colour_lists.h"
#include "graphics/graph_window.h"
#include "graphics/turtle_dispatch.h"
#include "graphics/turtle_list.h"
#include "graphics/turtle_shape.h"
#include "graphics/world_extents.h"
#include "interpreter/heap/objects.h"
#include "interpreter/heap/roots.h"
#include "interpreter/values/list_building.h"
#include "interpreter/values/number_atoms.h"
#include "interpreter/values/words.h"
#include "interpreter/vocabulary/primitive_codes.h"
#include "interpreter/workspace/code_areas.h"

namespace kestrando {

TMouseEventQueue MouseEventQueue;
int16_t MouseX = 0;
int16_t MouseY = 0;
TValue MouseTurtle = Nil;

namespace {

using enum TMouseKind;

// Limits before narrowing, since a bare cast would wrap: 40000 becomes 32767 here, not -25536.
int16_t Clamp16(int v) { return int16_t(std::clamp(v, -32768, 32767)); }

// What the readkey side sees of the queue.
class TQueueSource final : public TMouseEventSource {
public:
    bool Empty() override { return MouseEventQueue.Count == 0; }
    TMouseEvent Front() override
    {
        // Reads the slot without looking at Count, so callers test Empty first; on an empty queue
        // the slot holds leftovers.
        const TQueuedMouseEvent& e = MouseEventQueue.Slots[0];
        return {uint8_t(e.Kind), e.X, e.Y};
    }
    // The event taken becomes the mouse point of mouse and touched.
    void PopFront() override
    {
        TMouseEventQueue& q = MouseEventQueue;
        if (q.Count == 0)
            return;
        MouseX = q.Slots[0].X;
        MouseY = q.Slots[0].Y;
        q.Slots[0] = q.Slots[1];
        --q.Count;
    }
    // The mouse point stays, so mouse and touched still answer for the last event taken.
    void Clear() override { MouseEventQueue.Count = 0; }
    void ClearPressRecorded() override
    {
        if (TGraphWindow* window = CurrentGraphWindow())
            window->ClearPressRecorded();
    }
    int32_t OriginX() override { return PageOrigin.X; }
    int32_t OriginY() override { return PageOrigin.Y; }
};

TQueueSource QueueSource;

// Turns picture pixels, with y growing downwards, into turtle coordinates with y growing upwards:
// with the origin at (200, 100), the pixel (250, 40) gives [50 60].
TValue mouse(TTurtleArguments&) { return IntegerList({MouseX - PageOrigin.X, PageOrigin.Y - MouseY}); }

TValue touched(TTurtleArguments&)
{
    TValue found = Nil;
    // The walk goes on after a hit, so of several turtles under the point the one latest in
    // TurtleList wins. The sprite's edges count as inside.
    for (TValue t = TurtleList; t != Nil; t = Turtle(t).Next) {
        const TTurtle& turtle = Turtle(t);
        if (turtle.Shown && PhaseCount(turtle.Shape) > 0 && MouseX >= turtle.SpriteRect[0] &&
            MouseX <= turtle.SpriteRect[2] && MouseY >= turtle.SpriteRect[1] && MouseY <= turtle.SpriteRect[3])
            found = t;
    }
    return found == Nil ? EmptyList : MakeWord(TurtleName(found));
}

TValue mousestate(TTurtleArguments&)
{
    TKeyAndButtonState state;
    if (TGraphWindow* window = CurrentGraphWindow())
        state = window->KeyAndButtonState();
    // Each part is rooted because building the next one allocates and may start a collection.
    LocalRoot buttons = LongintToAtom(state.Buttons);
    LocalRoot keys = LongintToAtom(state.Keys);
    LocalRoot point = IntegerList({state.X - PageOrigin.X, PageOrigin.Y - state.Y});
    return ListOfRoots({&buttons, &keys, &point});
}

}  // namespace

void RecordMouseEvent(TMouseKind e, int x, int y)
{
    TMouseEventQueue& q = MouseEventQueue;
    const TQueuedMouseEvent event{e, Clamp16(x), Clamp16(y)};
    auto write = [&](int slot) { q.Slots[slot] = event; };
    auto shift = [&] { q.Slots[0] = q.Slots[1]; };
    // Slots beyond Count hold stale kinds, so k1 counts from one waiting event on and k2 just with
    // two.
    const TMouseKind k1 = q.Slots[0].Kind, k2 = q.Slots[1].Kind;
    if (q.Count == 0) {
        q.Count = 1;
        write(0);
        return;
    }
    if (q.Count == 1) {
        if (k1 == Release) {
            if (e == Drag)
                return;
            if (e == Release) {
                write(0);
                return;
            }
            q.Count = 2;
            write(1);
            return;
        }
        if (e == Press) {
            write(0);
            return;
        }
        q.Count = 2;
        write(1);
        return;
    }
    switch (e) {
    case Press:
        // The finished release moves to the front and the new press follows it, giving Release,
        // Press.
        if (k2 == Release) {
            shift();
            write(1);
        } else if (k1 != Release) {
            q.Count = 1;
            write(0);
        } else {
            write(1);
        }
        return;
    case Drag:
        // With a release waiting a drag is dropped; otherwise Press, Drag stays led by its press
        // and just the drag's point is renewed.
        if (k1 == Release || k2 == Release)
            return;
        if (k1 != Press)
            shift();
        write(1);
        return;
    case Release:
        // Press, Drag becomes Press, Release, so the click survives and the drag between is lost.
        if (k1 == Press || (k1 == Drag && k2 == Release)) {
            write(1);
        } else if (k1 == Release || (k1 == Box && k2 == Release)) {
            q.Count = 1;
            write(0);
        } else {
            shift();
            write(1);
        }
        return;
    case Box:
        if (k1 == Drag || k1 == Box) {
            shift();
            write(1);
        } else if (k2 == Release) {
            q.Count = 1;
            write(0);
        } else if (k1 == Release && k2 == Press) {
            return;
        } else {
            write(1);
        }
        return;
    }
}

void InstallMouseEventSource()
{
    MouseEventQueue = {};
    MouseX = MouseY = 0;
    MouseEvents = &QueueSource;
}

void InstallMousePrimitives()
{
    using enum TTurtleInputs;
    SetTurtleHandler(CodeOf(TPrimitiveCode::Mouse), None, mouse);
    SetTurtleHandler(CodeOf(TPrimitiveCode::Touched), None, touched);
    SetTurtleHandler(CodeOf(TPrimitiveCode::MouseState), None, mousestate);
}

}  // namespace kestrando

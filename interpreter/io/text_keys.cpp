// Key and mouse reading for readkey and the waits of the text primitives.
#include "interpreter/base/error_state.h"
#include "interpreter/heap/value_stack.h"
#include "interpreter/host/console_service.h"
#include "interpreter/io/text_io_internal.h"
#include "interpreter/values/number_atoms.h"
#include "interpreter/values/typed_inputs.h"
#include "interpreter/workspace/code_areas.h"

namespace kestrando {

namespace {

// Answers readkey from two sources, the console's keys and the MouseEvents queue, and takes a
// waiting mouse event before a key. The two wait functions handle messages and give up once
// ErrorCode is set, so a false from them makes readkey return Nil. A press on a code area starts a
// nested wait for the release, which decides whether the area becomes the answer.
constexpr uint8_t PressEvent = 0;
constexpr uint8_t ReleaseEvent = 2;

// Handles messages until a key or a mouse event waits; false when an error
// became pending.
bool WaitForEvent()
{
    while (!ConsoleKeyPressed() && !MouseEventWaiting()) {
        if (ErrorCode != 0)
            return false;
        ConsoleWaitForMessages();
    }
    return ErrorCode == 0;
}

// Handles messages until a mouse event waits; false when an error became
// pending.
bool WaitForMouseEvent()
{
    while (!MouseEventWaiting()) {
        // The result is dropped, so a waiting key does not end this wait. The queue is tested
        // again below, because an event that came in during this call needs no further message
        // wait.
        ConsoleKeyPressed();
        if (ErrorCode != 0)
            return false;
        if (!MouseEventWaiting())
            ConsoleWaitForMessages();
    }
    return ErrorCode == 0;
}

void DropWaitingEvents()
{
    while (ErrorCode == 0 && ConsoleKeyPressed())
        ConsoleReadKey();
    if (MouseEvents) {
        MouseEvents->Clear();
        MouseEvents->ClearPressRecorded();
    }
}

}  // namespace

bool MouseEventWaiting() { return MouseEvents && !MouseEvents->Empty(); }

TValue readkey(uint8_t count)
{
    if (CheckInputCount(count, 0, 1)) {
        for (unsigned n = 0; n < count; ++n)
            PopValue();
        return Nil;
    }
    const int32_t mode = count == 1 ? PopIntegerInRange(0, 2) : 2;
    if (ErrorCode != 0)
        return Nil;
    if (mode == 0) {
        DropWaitingEvents();
        return Nil;
    }
    for (;;) {
        if (!WaitForEvent())
            return Nil;
        if (MouseEventWaiting()) {
            const TMouseEvent event = MouseEvents->Front();
            MouseEvents->PopFront();
            const TValue area = CodeAreaAt(event.X, event.Y);
            if (ErrorCode != 0)
                return Nil;
            // Off the code areas the kind is the answer, negated: a release gives -2, a press 0.
            if (area == Nil)
                return LongintToAtom(-int32_t(event.Kind));
            if (event.Kind != PressEvent)
                continue;
            for (;;) {
                if (!WaitForMouseEvent())
                    return Nil;
                if (MouseEvents->Front().Kind == ReleaseEvent)
                    break;
                MouseEvents->PopFront();
            }
            const TMouseEvent release = MouseEvents->Front();
            MouseEvents->ClearPressRecorded();
            MouseEvents->Clear();
            // The area is returned if the release is at the same point or still on the same area;
            // otherwise the outer wait starts again.
            if (release.X == event.X && release.Y == event.Y)
                return area;
            const TValue again = CodeAreaAt(release.X, release.Y);
            if (ErrorCode != 0)
                return Nil;
            if (again == area)
                return area;
            continue;
        }
        int32_t c = ConsoleReadKey();
        // A zero announces a second code, which is negated to keep it apart from a character: 0
        // then 72 gives -72.
        if (c == 0)
            c = -int32_t(ConsoleReadKey());
        // Mode 1 wants the latest input: with a, b and c waiting, a and b are dropped and c is
        // returned.
        if (mode == 1 && (ConsoleKeyPressed() || MouseEventWaiting()))
            continue;
        return LongintToAtom(c);
    }
}

}  // namespace kestrando

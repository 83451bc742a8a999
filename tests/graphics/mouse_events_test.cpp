// The two-slot mouse event queue: each row of its merge table.

#include <gtest/gtest.h>

#include <vector>

#include "graphics/mouse_events.h"

namespace kestrando {

namespace {

using enum TMouseKind;

// One row of the table. The x values tell the events apart where the kinds are equal: 1 and 2 were
// waiting and 9 is new, so {Release, 9} means that the new release took the old one's place. The
// pairs in after are the remaining events, oldest first.
struct TQueueCase {
    const char* name;
    std::vector<TMouseKind> waiting;  // the slots before, at x = 1 and 2
    TMouseKind event;                 // then this one at x = 9
    std::vector<std::pair<TMouseKind, int>> after;
};

TEST(MouseEventQueue, EveryRowOfTheMergeTable)
{
    // The two slots leave three outcomes when the queue is full. The new event may replace one or
    // both waiting events, as in press, drag; press, which leaves only the new press. The oldest
    // may go while the other moves up, as in press, release; press, which leaves the release at 2
    // and the press at 9. Or the new event is dropped, as a drag after press, release.
    const TQueueCase cases[] = {
        {"empty", {}, Press, {{Press, 9}}},
        {"a drag after a release is dropped", {Release}, Drag, {{Release, 1}}},
        {"a release replaces a release", {Release}, Release, {{Release, 9}}},
        {"a press after a release", {Release}, Press, {{Release, 1}, {Press, 9}}},
        {"a box event after a release", {Release}, Box, {{Release, 1}, {Box, 9}}},
        {"a press replaces a press", {Press}, Press, {{Press, 9}}},
        {"a drag after a press", {Press}, Drag, {{Press, 1}, {Drag, 9}}},
        {"press, release; press", {Press, Release}, Press, {{Release, 2}, {Press, 9}}},
        {"press, drag; press", {Press, Drag}, Press, {{Press, 9}}},
        {"release, press; press", {Release, Press}, Press, {{Release, 1}, {Press, 9}}},
        {"press, release; drag", {Press, Release}, Drag, {{Press, 1}, {Release, 2}}},
        {"press, drag; drag keeps the press", {Press, Drag}, Drag, {{Press, 1}, {Drag, 9}}},
        {"drag, drag; drag", {Drag, Drag}, Drag, {{Drag, 2}, {Drag, 9}}},
        {"press, drag; release", {Press, Drag}, Release, {{Press, 1}, {Release, 9}}},
        {"drag, release; release", {Drag, Release}, Release, {{Drag, 1}, {Release, 9}}},
        {"drag, drag; release", {Drag, Drag}, Release, {{Drag, 2}, {Release, 9}}},
        {"release, box; release", {Release, Box}, Release, {{Release, 9}}},
        {"box, release; release", {Box, Release}, Release, {{Release, 9}}},
        {"drag, drag; box", {Drag, Drag}, Box, {{Drag, 2}, {Box, 9}}},
        {"press, release; box", {Press, Release}, Box, {{Box, 9}}},
        {"release, press; box is dropped", {Release, Press}, Box, {{Release, 1}, {Press, 2}}},
        {"press, drag over a box; box", {Press, Box}, Box, {{Press, 1}, {Box, 9}}},
    };
    for (const TQueueCase& c : cases) {
        // The queue is global, so each row has to empty it first.
        MouseEventQueue = {};
        for (TMouseKind kind : c.waiting) {
            // The slots are filled directly and not through RecordMouseEvent, so merging cannot
            // change the starting state of a row.
            const int16_t x = int16_t(MouseEventQueue.Count + 1);
            MouseEventQueue.Slots[MouseEventQueue.Count++] = {kind, x, 0};
        }
        RecordMouseEvent(c.event, 9, 0);
        std::vector<std::pair<TMouseKind, int>> got;
        // Reads only up to Count, as slots beyond it may hold old events. Comparing the vectors
        // checks number, order, kind and position together.
        for (int i = 0; i < MouseEventQueue.Count; ++i)
            got.emplace_back(MouseEventQueue.Slots[i].Kind, MouseEventQueue.Slots[i].X);
        EXPECT_EQ(got, c.after) << c.name;
    }
}

TEST(MouseEventQueue, AClickKeepsItsPressAndALongDragDoesNotPushItOut)
{
    MouseEventQueue = {};
    RecordMouseEvent(Press, 5, 5);
    // The first drag takes the second slot and the other 49 replace it there, moving x from 6 to
    // 55. The release then replaces the last drag, which leaves the press and the release at 80.
    for (int i = 0; i < 50; ++i)
        RecordMouseEvent(Drag, 6 + i, 5);
    RecordMouseEvent(Release, 80, 5);
    ASSERT_EQ(MouseEventQueue.Count, 2);
    EXPECT_EQ(MouseEventQueue.Slots[0].Kind, Press);
    EXPECT_EQ(MouseEventQueue.Slots[1].Kind, Release);
    EXPECT_EQ(MouseEventQueue.Slots[1].X, 80);
}

}  // namespace

}  // namespace kestrando

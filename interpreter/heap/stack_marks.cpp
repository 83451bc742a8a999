/*
 * Keeps the stack marks valid while the stacks shrink or change, by moving a mark down its chain
 * before the marked record is popped, or past a frame that changed. Each step takes one record off
 * the top segment. The filter and the ceiling are then recomputed from the marks left, so that the
 * inline checks in the header can pass over pops that meet no mark.
 */
#include "interpreter/heap/stack_marks.h"

#include <algorithm>

#include "interpreter/heap/objects.h"

namespace kestrando {

TStackMarks ValueStackMarks[StackRootLimit];
TStackMarks FrameStackMarks[StackRootLimit];
uint64_t ValueMarkFilter = 0;
uint32_t FrameMarkCeiling = 0;

namespace {

// The mark goes one record down.
void LowerMark(TStackMarks& marks, TValue next)
{
    TStackSegment& top = marks.Segments.back();
    // Targets is left as it is: it may name a region that only the removed record referred to,
    // which costs a needless walk but misses nothing. When Count reaches zero the segment goes and
    // the Top of the one below becomes the mark.
    top.Top = next;
    --top.Height;
    if (--top.Count == 0)
        marks.Segments.pop_back();
}

void RefreshValueMarkFilter()
{
    // Rebuilt from zero because marks may share a bit, so one mark's bit cannot simply be cleared.
    ValueMarkFilter = 0;
    for (unsigned i = 0; i < ValueStackRootCount; ++i)
        if (!ValueStackMarks[i].Segments.empty())
            ValueMarkFilter |= ValueMarkBit(ValueStackMarks[i].Mark());
}

void RefreshFrameMarkCeiling()
{
    FrameMarkCeiling = 0;
    for (unsigned i = 0; i < OpStackRootCount; ++i)
        if (!FrameStackMarks[i].Segments.empty())
            FrameMarkCeiling = std::max(FrameMarkCeiling, FrameStackMarks[i].Segments.back().Height);
}

// True when mark is frame or one of the ChangingFrames below it.
bool WithinTop(TValue frame, TValue mark)
{
    TValue f = frame;
    for (unsigned n = 0; n <= ChangingFrames && f != Nil; ++n, f = Frame(f).Next)
        if (f == mark)
            return true;
    return false;
}

}  // namespace

void LowerValueMarks(TValue element)
{
    for (unsigned i = 0; i < ValueStackRootCount; ++i) {
        TStackMarks& marks = ValueStackMarks[i];
        if (!marks.Segments.empty() && marks.Mark() == element)
            LowerMark(marks, StackElement(element).Next);
    }
    RefreshValueMarkFilter();
}

// If the popped frame has height 10 and is marked, the mark passes 10, 9 and 8 and stops at 7, as
// frames 9 and 8 may now change in place.
void LowerFrameMarks(TValue frame)
{
    for (unsigned i = 0; i < OpStackRootCount; ++i) {
        TStackMarks& marks = FrameStackMarks[i];
        // The mark stays below the popped frame and the two that become the top.
        while (!marks.Segments.empty() && WithinTop(frame, marks.Mark()))
            LowerMark(marks, Frame(marks.Mark()).Next);
    }
    RefreshFrameMarkCeiling();
}

void RefreshMarkFilters()
{
    RefreshValueMarkFilter();
    RefreshFrameMarkCeiling();
}

void NoteChangedFrame(TValue frame)
{
    for (unsigned i = 0; i < OpStackRootCount; ++i) {
        TStackMarks& marks = FrameStackMarks[i];
        if (marks.Segments.empty())
            continue;
        // Frames above the mark are walked at every collection anyway.
        bool above = false;
        for (TValue f = *OpStackRoots[i]; f != Nil && f != marks.Mark() && !above; f = Frame(f).Next)
            above = f == frame;
        // Lowers the mark until it has passed the changed frame: from height 7 with a change at 5
        // it ends at 4. A frame that is not on this chain is never met, so all the segments go.
        while (!above && !marks.Segments.empty()) {
            const TValue mark = marks.Mark();
            LowerMark(marks, Frame(mark).Next);
            above = mark == frame;
        }
    }
    RefreshFrameMarkCeiling();
}

void DropFrameStackMarks()
{
    for (TStackMarks& marks : FrameStackMarks)
        marks.Segments.clear();
    FrameMarkCeiling = 0;
}

void DropStackMarks()
{
    DropFrameStackMarks();
    for (TStackMarks& marks : ValueStackMarks)
        marks.Segments.clear();
    ValueMarkFilter = 0;
}

}  // namespace kestrando

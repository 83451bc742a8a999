#pragma once

#include <cstdint>
#include <vector>

#include "interpreter/base/heap_value.h"
#include "interpreter/heap/region_summaries.h"
#include "interpreter/heap/roots.h"

// The lower parts of the value and frame stacks, summarised in segments, so that a collection
// walks the records pushed since the last one and only the segments that refer to the region it
// collects. A segment holds records that have not changed since it was summarised: stack elements
// change only when popped, and frames only at the top two places of the frame stack, so a frame
// mark stays at least three frames down (popping lowers it); a store into a frame further down, or
// a frame stack put in place of another, lowers or drops the frame marks.

namespace kestrando {

struct TStackSegment {
    TValue Top;                     // its topmost record
    uint32_t Count;                 // records from Top down
    uint32_t Height;                // records from Top down to the end of its chain
    std::vector<uint16_t> Targets;  // regions its records refer to, the next record's included
    uint64_t Handles;               // HandleBit of every target
};

// Bottom segment first; the top segment's Top is the mark: the walk of the stack stops there.
struct TStackMarks {
    std::vector<TStackSegment> Segments;
    TValue Mark() const { return Segments.empty() ? Nil : Segments.back().Top; }
};

// By the place of the root variable in ValueStackRoots and OpStackRoots.
extern TStackMarks ValueStackMarks[StackRootLimit];
extern TStackMarks FrameStackMarks[StackRootLimit];

// Frames the top of the frame stack may change in place.
constexpr unsigned ChangingFrames = 2;

// Every value mark's ValueMarkBit is set here, so that a pop with its bit clear meets no mark.
extern uint64_t ValueMarkFilter;
// No frame mark is higher than this. A frame's height counts it and the frames below it; it
// stays what it is while the frame is on a chain, so a popped frame more than ChangingFrames
// above this ceiling has no mark among itself and the ChangingFrames below it.
extern uint32_t FrameMarkCeiling;

inline uint64_t ValueMarkBit(TValue element) { return uint64_t{1} << ((element * 0x9E3779B1u) >> 26); }

void LowerValueMarks(TValue element);
void LowerFrameMarks(TValue frame);

// Before element leaves the top of the value stack.
inline void NotePoppedValue(TValue element)
{
    if ((ValueMarkFilter & ValueMarkBit(element)) != 0)
        LowerValueMarks(element);
}
// Before frame, of the given height, leaves the top of the frame stack.
inline void NotePoppedFrame(TValue frame, uint32_t height)
{
    if (height <= FrameMarkCeiling + ChangingFrames)
        LowerFrameMarks(frame);
}
// After a collection set the marks.
void RefreshMarkFilters();
// A frame that may lie below the top two changed in place: the marks go below it.
void NoteChangedFrame(TValue frame);
// OpStack was set to another chain.
void DropFrameStackMarks();
void DropStackMarks();

}  // namespace kestrando

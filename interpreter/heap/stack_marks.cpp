#include "interpreter/heap/stack_marks.h"

#include "interpreter/heap/objects.h"

namespace kestrando {

TStackMarks ValueStackMarks[StackRootLimit];
TStackMarks FrameStackMarks[StackRootLimit];

namespace {

// The mark goes one record down.
void LowerMark(TStackMarks& marks, TValue next)
{
    TStackSegment& top = marks.Segments.back();
    top.Top = next;
    if (--top.Count == 0)
        marks.Segments.pop_back();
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

void NotePoppedValue(TValue element)
{
    for (unsigned i = 0; i < ValueStackRootCount; ++i) {
        TStackMarks& marks = ValueStackMarks[i];
        if (!marks.Segments.empty() && marks.Mark() == element)
            LowerMark(marks, StackElement(element).Next);
    }
}

void NotePoppedFrame(TValue frame)
{
    for (unsigned i = 0; i < OpStackRootCount; ++i) {
        TStackMarks& marks = FrameStackMarks[i];
        // The mark stays below the popped frame and the two that become the top.
        while (!marks.Segments.empty() && WithinTop(frame, marks.Mark()))
            LowerMark(marks, Frame(marks.Mark()).Next);
    }
}

void NoteChangedFrame(TValue frame)
{
    for (unsigned i = 0; i < OpStackRootCount; ++i) {
        TStackMarks& marks = FrameStackMarks[i];
        // Frames above the mark are walked at every collection anyway.
        bool above = false;
        for (TValue f = *OpStackRoots[i]; f != Nil && f != marks.Mark() && !above; f = Frame(f).Next)
            above = f == frame;
        while (!above && !marks.Segments.empty()) {
            const TValue mark = marks.Mark();
            LowerMark(marks, Frame(mark).Next);
            above = mark == frame;
        }
    }
}

void DropFrameStackMarks()
{
    for (TStackMarks& marks : FrameStackMarks)
        marks.Segments.clear();
}

void DropStackMarks()
{
    DropFrameStackMarks();
    for (TStackMarks& marks : ValueStackMarks)
        marks.Segments.clear();
}

}  // namespace kestrando

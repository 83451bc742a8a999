/*
 * Keeps the tables of variable addresses through which the collector finds and forwards
 * references. Single variables go on ProtectStack, while the tops of value and frame chains have
 * tables of their own, whose places also index ValueStackMarks and FrameStackMarks. Registrations
 * and drops must nest, since a drop takes the newest entries.
 */
#include "interpreter/heap/roots.h"

#include "interpreter/base/error_state.h"
#include "interpreter/base/fatal_errors.h"
#include "interpreter/heap/catch_frame.h"
#include "interpreter/heap/region_blocks.h"
#include "interpreter/heap/stack_marks.h"

namespace kestrando {

TValue* ProtectStack[ProtectStackSize];
uint16_t ProtectCount = 0;

TValue* ValueStackRoots[StackRootLimit];
uint16_t ValueStackRootCount = 0;
TValue* OpStackRoots[StackRootLimit];
uint16_t OpStackRootCount = 0;

TValue TurtleList = Nil;
TValue TurtleTemplate = Nil;
TValue McINotifyList = Nil;

void ProtectStackFull()
{
    ErrorCode = 9;
    JumpToCatchFrame(1024);
}

namespace {

void Register(TValue* roots[], uint16_t& count, TValue& v)
{
    // A variable inside a heap object could move with it, leaving the table with a stale address.
    if (AddressInHeap(&v))
        InternalError(123);
    if (count >= StackRootLimit)
        InternalError(4);
    roots[count++] = &v;
}

void Drop(uint16_t& count, unsigned n)
{
    if (n > count)
        InternalError(5);
    count = static_cast<uint16_t>(count - n);
}

}  // namespace

// A root's place starts and ends without marks.
void RegisterValueStackRoot(TValue& v)
{
    Register(ValueStackRoots, ValueStackRootCount, v);
    ValueStackMarks[ValueStackRootCount - 1].Segments.clear();
}

void DropValueStackRoots(unsigned n)
{
    Drop(ValueStackRootCount, n);
    // Drop has already lowered the count, so these are the places given up: dropping one of three
    // roots clears place 2.
    for (unsigned i = ValueStackRootCount; i < ValueStackRootCount + n; ++i)
        ValueStackMarks[i].Segments.clear();
}

void RegisterFrameStackRoot(TValue& v)
{
    Register(OpStackRoots, OpStackRootCount, v);
    FrameStackMarks[OpStackRootCount - 1].Segments.clear();
}

void DropFrameStackRoots(unsigned n)
{
    Drop(OpStackRootCount, n);
    for (unsigned i = OpStackRootCount; i < OpStackRootCount + n; ++i)
        FrameStackMarks[i].Segments.clear();
}

}  // namespace kestrando

/*
 * Pushes, peeks at and measures the value stack and the frame stack, both linked lists of heap
 * records. A push first obtains a record, then LinkValue or LinkFrame puts it on its stack.
 * Obtaining one may run a collection that moves objects, so the values to be stored stay protected
 * until the record exists.
 */
#include "interpreter/heap/value_stack.h"

#include "interpreter/heap/regions.h"
#include "interpreter/heap/roots.h"

namespace kestrando {

TValue ValueStack = Nil;
TValue OpStack = Nil;
TValue FreeStackElements = Nil;
TValue FreeOpFrames = Nil;
int32_t CallDepth = 0;
uint32_t OpStackHeight = 0;

namespace {

// A frame with every field zero or nil but the numbers a recycled one keeps. The values
// held stay protected while a new one is allocated.
template <typename... Values> TValue NewFrame(Values&... held)
{
    // Reusing a frame allocates nothing, so no collection can run and the values need no
    // protection.
    if (FreeOpFrames != Nil) {
        const TValue frame = FreeOpFrames;
        FreeOpFrames = Frame(frame).Next;
        return frame;
    }
    // The values come by reference, so the collector forwards the caller's own variables, which
    // are stored after the return.
    ProtectGuard guard(held...);
    const TValue frame = CleanIfNeeded(sizeof(TOpFrame), ObjectRegions);
    Frame(frame) = TOpFrame{};
    return frame;
}

}  // namespace

void PushNewValue(TValue v)
{
    TValue element;
    {
        ProtectGuard guard(v);
        element = CleanIfNeeded(sizeof(TStackElement), ObjectRegions);
    }
    LinkValue(element, v);
}

void PushNewFrame(uint16_t code, uint8_t state, uint8_t wanted, uint8_t taken, TValue item)
{
    const TValue frame = NewFrame(item);
    // States 11 and 12 get the largest uint8_t as their input limit; in the others it equals
    // wanted.
    const uint8_t maxInputs = (state == 11 || state == 12) ? 255 : wanted;
    LinkFrame(frame, code, state, wanted, maxInputs, taken, item);
}

void PeekValue(TValue& v, unsigned n)
{
    TValue element = ValueStack;
    for (; element != Nil && n > 0; --n)
        element = StackElement(element).Next;
    // n counts from 0 at the top: with two elements, n = 1 gives the lower one and n = 2 ends
    // here.
    if (element == Nil)
        InternalError(6);
    v = StackElement(element).Value;
}

TValue PeekValue(unsigned n)
{
    TValue v;
    PeekValue(v, n);
    return v;
}

void PushFullFrame(uint16_t code, uint8_t state, uint8_t wanted, uint8_t taken, TValue item, TValue lines, TValue extra,
                   TValue savedStack, int32_t counter, int32_t index, uint8_t savedPrevClass, uint16_t savedCode,
                   uint8_t savedClass, uint8_t savedInputs, TValue savedItem)
{
    const TValue frame = NewFrame(item, lines, extra, savedStack, savedItem);
    LinkFrame(frame, code, state, wanted, wanted, taken, item);
    // Taken after the allocation; nothing below allocates, so the reference stays valid.
    TOpFrame& f = Frame(frame);
    f.Lines = lines;
    f.Extra = extra;
    f.SavedStack = savedStack;
    f.Counter = counter;
    f.Index = index;
    f.SavedPrevClass = savedPrevClass;
    f.SavedCode = savedCode;
    f.SavedClass = savedClass;
    f.SavedInputs = savedInputs;
    f.SavedItem = savedItem;
}

void PopFrameValue(TValue& v)
{
    if (OpStack == Nil)
        InternalError(6);
    // Read before the pop, after which the frame may be reused.
    v = Frame(OpStack).SavedItem;
    PopFrame();
}

uint32_t FrameChainHeight(TValue frame)
{
    uint32_t height = 0;
    for (; frame != Nil; frame = Frame(frame).Next)
        ++height;
    return height;
}

}  // namespace kestrando

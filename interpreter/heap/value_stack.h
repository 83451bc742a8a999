#pragma once

#include <cstdint>

#include "interpreter/base/fatal_errors.h"
#include "interpreter/base/heap_value.h"
#include "interpreter/heap/objects.h"
#include "interpreter/heap/stack_marks.h"

namespace kestrando {

// The evaluator's stacks on the heap, recycled through free lists that every
// collection empties.
extern TValue ValueStack;
extern TValue OpStack;
extern TValue FreeStackElements;
extern TValue FreeOpFrames;
// Procedure frames (code ProcedureFrameCode) on the frame stack.
extern int32_t CallDepth;
// Frames on the chain of OpStack; whoever puts another chain in OpStack sets it.
extern uint32_t OpStackHeight;

constexpr uint16_t ProcedureFrameCode = 291;

// PushValue and PushFrame when the free list is empty: the record comes from the heap.
void PushNewValue(TValue v);
void PushNewFrame(uint16_t code, uint8_t state, uint8_t wanted, uint8_t taken, TValue item);

// Links element on top of ValueStack.
inline void LinkValue(TValue element, TValue v)
{
    TStackElement& e = StackElement(element);
    e.Tag = TTag::StackElement;
    e.Value = v;
    e.Next = ValueStack;
    e.Pad = 0;
    ValueStack = element;
}

inline void PushValue(TValue v)
{
    const TValue element = FreeStackElements;
    if (element == Nil) {
        PushNewValue(v);
        return;
    }
    FreeStackElements = StackElement(element).Next;
    LinkValue(element, v);
}

// An empty stack is fatal internal error 6.
inline void PopValue(TValue& v)
{
    const TValue element = ValueStack;
    if (element == Nil)
        InternalError(6);
    TStackElement& e = StackElement(element);
    v = e.Value;
    NotePoppedValue(element);
    ValueStack = e.Next;
    e.Next = FreeStackElements;
    FreeStackElements = element;
}

inline TValue PopValue()
{
    TValue v;
    PopValue(v);
    return v;
}

// The value n places below the top (0 = the top); fewer than n + 1 elements
// is fatal internal error 6.
void PeekValue(TValue& v, unsigned n);
TValue PeekValue(unsigned n);

// Links frame on top of OpStack with every other field nil or zero but the numbers.
inline void LinkFrame(TValue frame, uint16_t code, uint8_t state, uint8_t wanted, uint8_t maxInputs, uint8_t taken,
                      TValue item)
{
    TOpFrame& f = Frame(frame);
    f.Tag = TTag::OpFrame;
    f.Code = code;
    f.State = state;
    f.Wanted = wanted;
    f.MaxInputs = maxInputs;
    f.Taken = taken;
    f.Pending = 0;
    f.Item = item;
    f.Lines = Nil;
    f.Extra = Nil;
    f.SavedStack = Nil;
    f.SavedItem = Nil;
    f.Next = OpStack;
    OpStack = frame;
    ++OpStackHeight;
    if (code == ProcedureFrameCode)
        ++CallDepth;
}

// MaxInputs is 255 (any number) when state is 11 or 12, else wanted.
inline void PushFrame(uint16_t code, uint8_t state, uint8_t wanted, uint8_t taken, TValue item)
{
    const TValue frame = FreeOpFrames;
    if (frame == Nil) {
        PushNewFrame(code, state, wanted, taken, item);
        return;
    }
    FreeOpFrames = Frame(frame).Next;
    const uint8_t maxInputs = (state == 11 || state == 12) ? 255 : wanted;
    LinkFrame(frame, code, state, wanted, maxInputs, taken, item);
}

void PushFullFrame(uint16_t code, uint8_t state, uint8_t wanted, uint8_t taken, TValue item, TValue lines, TValue extra,
                   TValue savedStack, int32_t counter, int32_t index, uint8_t savedPrevClass, uint16_t savedCode,
                   uint8_t savedClass, uint8_t savedInputs, TValue savedItem);

// An empty frame stack is fatal internal error 6.
inline void PopFrame()
{
    const TValue frame = OpStack;
    if (frame == Nil)
        InternalError(6);
    TOpFrame& f = Frame(frame);
    if (f.Code == ProcedureFrameCode)
        --CallDepth;
    NotePoppedFrame(frame, OpStackHeight);
    OpStack = f.Next;
    --OpStackHeight;
    f.Next = FreeOpFrames;
    FreeOpFrames = frame;
}

void PopFrameValue(TValue& v);
// Frames on the chain from frame down.
uint32_t FrameChainHeight(TValue frame);

}  // namespace kestrando

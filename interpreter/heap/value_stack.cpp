#include "interpreter/heap/value_stack.h"

#include "interpreter/base/fatal_errors.h"
#include "interpreter/heap/objects.h"
#include "interpreter/heap/regions.h"
#include "interpreter/heap/roots.h"
#include "interpreter/heap/stack_marks.h"

namespace kestrando {

TValue ValueStack = Nil;
TValue OpStack = Nil;
TValue FreeStackElements = Nil;
TValue FreeOpFrames = Nil;
int32_t CallDepth = 0;
uint32_t OpStackHeight = 0;

namespace {

TValue NewStackElement(TValue& v)
{
    if (FreeStackElements != Nil) {
        const TValue element = FreeStackElements;
        FreeStackElements = StackElement(element).Next;
        return element;
    }
    ProtectGuard guard(v);
    return CleanIfNeeded(sizeof(TStackElement), ObjectRegions);
}

// A frame with every field zero or nil but the numbers a recycled one keeps. The values
// held stay protected while a new one is allocated.
template <typename... Values> TValue NewFrame(Values&... held)
{
    if (FreeOpFrames != Nil) {
        const TValue frame = FreeOpFrames;
        FreeOpFrames = Frame(frame).Next;
        return frame;
    }
    ProtectGuard guard(held...);
    const TValue frame = CleanIfNeeded(sizeof(TOpFrame), ObjectRegions);
    Frame(frame) = TOpFrame{};
    return frame;
}

void LinkFrame(TValue frame, uint16_t code, uint8_t state, uint8_t wanted, uint8_t maxInputs, uint8_t taken,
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

}  // namespace

void PushValue(TValue v)
{
    const TValue element = NewStackElement(v);
    TStackElement& e = StackElement(element);
    e.Tag = TTag::StackElement;
    e.Value = v;
    e.Next = ValueStack;
    e.Pad = 0;
    ValueStack = element;
}

void PopValue(TValue& v)
{
    if (ValueStack == Nil)
        InternalError(6);
    const TValue element = ValueStack;
    TStackElement& e = StackElement(element);
    v = e.Value;
    NotePoppedValue(element);
    ValueStack = e.Next;
    e.Next = FreeStackElements;
    FreeStackElements = element;
}

TValue PopValue()
{
    TValue v;
    PopValue(v);
    return v;
}

void PeekValue(TValue& v, unsigned n)
{
    TValue element = ValueStack;
    for (; element != Nil && n > 0; --n)
        element = StackElement(element).Next;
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

void PushFrame(uint16_t code, uint8_t state, uint8_t wanted, uint8_t taken, TValue item)
{
    const TValue frame = NewFrame(item);
    const uint8_t maxInputs = (state == 11 || state == 12) ? 255 : wanted;
    LinkFrame(frame, code, state, wanted, maxInputs, taken, item);
}

void PushFullFrame(uint16_t code, uint8_t state, uint8_t wanted, uint8_t taken, TValue item, TValue lines, TValue extra,
                   TValue savedStack, int32_t counter, int32_t index, uint8_t savedPrevClass, uint16_t savedCode,
                   uint8_t savedClass, uint8_t savedInputs, TValue savedItem)
{
    const TValue frame = NewFrame(item, lines, extra, savedStack, savedItem);
    LinkFrame(frame, code, state, wanted, wanted, taken, item);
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

void PopFrame()
{
    if (OpStack == Nil)
        InternalError(6);
    const TValue frame = OpStack;
    TOpFrame& f = Frame(frame);
    if (f.Code == ProcedureFrameCode)
        --CallDepth;
    NotePoppedFrame(frame, OpStackHeight);
    OpStack = f.Next;
    --OpStackHeight;
    f.Next = FreeOpFrames;
    FreeOpFrames = frame;
}

void PopFrameValue(TValue& v)
{
    if (OpStack == Nil)
        InternalError(6);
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

#pragma once

#include <cstdint>

#include "interpreter/base/heap_value.h"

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

void PushValue(TValue v);
// An empty stack is fatal internal error 6.
void PopValue(TValue& v);
TValue PopValue();
// The value n places below the top (0 = the top); fewer than n + 1 elements
// is fatal internal error 6.
void PeekValue(TValue& v, unsigned n);
TValue PeekValue(unsigned n);

// MaxInputs is 255 (any number) when state is 11 or 12, else wanted.
void PushFrame(uint16_t code, uint8_t state, uint8_t wanted, uint8_t taken, TValue item);
void PushFullFrame(uint16_t code, uint8_t state, uint8_t wanted, uint8_t taken, TValue item, TValue lines, TValue extra,
                   TValue savedStack, int32_t counter, int32_t index, uint8_t savedPrevClass, uint16_t savedCode,
                   uint8_t savedClass, uint8_t savedInputs, TValue savedItem);
// An empty frame stack is fatal internal error 6.
void PopFrame();
void PopFrameValue(TValue& v);
// Frames on the chain from frame down.
uint32_t FrameChainHeight(TValue frame);

}  // namespace kestrando

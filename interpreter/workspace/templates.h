#pragma once
// Templates of apply, map, filter and generate: a template becomes a
// callable procedure, and each application an instruction list that the
// evaluator runs in a RunFrame. List templates are defined as procedures
// "internal.proc" + k for the life of their frame.

#include <cstdint>

#include "interpreter/base/heap_value.h"

namespace kestrando {

// The number of the last template procedure made.
extern uint32_t TemplateCounter;

// The call of apply: [symbol inputs...], in parentheses when the symbol's
// default input count is smaller than the number of inputs.
TValue MakeTemplateCall(uint32_t& numbers, TValue inputs, TValue templateValue);
// Pop the inputs of map (count of them), filter's come as arguments, and
// generate's three. Each answers the first instruction list, or nil when
// there is nothing to do or on error.
TValue StartMap(uint8_t count, uint32_t& numbers, int32_t& mode, TValue& state);
TValue StartFilter(TValue& state, int32_t& mode, uint32_t& numbers, TValue data, TValue templateValue);
TValue StartGenerate(uint32_t& numbers, TValue& state, int32_t& mode);

// The next call after a run, by mode; nil when finished (the state then
// holds the results, newest first).
TValue MapStep(int32_t mode, TValue lastOutput, TValue& state);
TValue FilterStep(int32_t mode, TValue lastOutput, TValue& state);
TValue GenerateStep(int32_t& mode, TValue value, TValue& state);
TValue GenerateTestStep(TValue& state, TValue testOutput);
TValue TemplateStep(int32_t& mode, TValue lastOutput, TValue& state);

// Erases the template procedures whose numbers are packed in numbers (one
// in the high 16 bits, one in the low ones).
void EraseTemplateNumbers(uint32_t numbers);

// Back to no templates (start and erall).
void ResetTemplateCounter();
// Gives the evaluator the template operations.
void InstallTemplates();

}  // namespace kestrando

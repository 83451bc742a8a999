#pragma once

#include <cstdint>

#include "interpreter/base/heap_value.h"

namespace kestrando {

// A request to run instruction lines.
struct TRunRequest {
    uint8_t Mode = 5;       // in: 5 a new evaluation with bottom frames; out: 7 finished, 8 error
    uint8_t TailCalls = 1;  // 1: a call in tail position reuses the procedure frame
    uint8_t TestFlag = 2;   // 2: no test yet
    int32_t CallDepth = 0;
    TValue Position = Nil;  // the current cell to start with
    TValue Lines = Nil;     // the lines to run
    TValue Stack = Nil;     // the value stack to run with
    TValue Frames = Nil;    // the frame stack to run with
};

constexpr uint8_t NewEvaluation = 5;
constexpr uint8_t EvaluationFinished = 7;
constexpr uint8_t EvaluationFailed = 8;

// Runs the lines until they are used up or an error that no catch takes ends
// them (ErrorCode is then set). Leaves the stacks, ProtectCount, CallDepth and
// the recovery point as it found them.
void Evaluate(TRunRequest& request);

// Runs an instruction list as a new evaluation; the caller reads ErrorCode.
// An empty list does nothing; a value that is not a list is error 1538.
void RunList(TValue list, uint8_t mode = NewEvaluation);

// Inside .primitives a name that is both a primitive and a procedure calls the primitive.
extern uint16_t PrimitivesFirstDepth;

// The evaluator's pump point: at most one pump every PumpInterval; true when an
// error is pending afterwards.
bool EvaluatorPumpPoint();

}  // namespace kestrando

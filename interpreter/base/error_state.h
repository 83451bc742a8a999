#pragma once

#include <cstdint>

#include "interpreter/base/heap_value.h"

namespace kestrando {

// The pending Logo error: group in the low byte, variant in the high byte; 0 = none.
extern uint16_t ErrorCode;
// The value the pending error names, nil when none.
extern TValue ErrorDatum;

// Makes code the pending error with its datum. True, so that a check can answer it as its failure.
inline bool SetError(uint16_t code, TValue datum = Nil)
{
    ErrorCode = code;
    ErrorDatum = datum;
    return true;
}

}  // namespace kestrando

#pragma once

#include "interpreter/base/heap_value.h"

namespace kestrando {

// The word true or false of the active language.
TValue TruthWord(bool value);
// Reads true or false (in either language); anything else is error 10 with the
// value as datum, and the answer is false.
bool ReadTruthWord(TValue value, bool& result);

}  // namespace kestrando

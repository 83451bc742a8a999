#pragma once
// Upper- and lower-case mappings of the Windows-1252 code page, the one
// code page of all text inside the interpreter.

#include <cstdint>

namespace kestrando {

// The capital of a letter; every other byte is answered unchanged.
uint8_t UpCaseChar(uint8_t c);
// The small letter of a capital; every other byte is answered unchanged.
uint8_t LowCaseChar(uint8_t c);

}  // namespace kestrando

#pragma once
// What the text primitives' files share among themselves.

#include <cstdint>

#include "interpreter/base/heap_value.h"

namespace kestrando {

void readfrom(TValue input);
void printto(TValue input);
// After a print primitive: a failed write into the printto file ends the
// redirection with error 282.
void CheckPrintToFile();
// Closes a readfrom file that the reader has read to its end.
void CloseExhaustedReadFrom();
TValue ReadFromVariable(bool wholeLine);
void PrintIntoBox(uint8_t count, bool showForm, bool newLine);
TValue readlist();
TValue readword();
TValue readchar();
bool AtEndOfInput();
TValue readkey(uint8_t count);
bool MouseEventWaiting();

}  // namespace kestrando

#pragma once

#include <cstdint>

namespace kestrando {

// Shows a fatal internal error. The default writes "internal error <code>" to
// standard error; the shell replaces it with its message box.
using TInternalErrorDisplay = void (*)(uint16_t code);
extern TInternalErrorDisplay InternalErrorDisplay;

// A broken invariant: shows the code and ends the program with exit code 99.
[[noreturn]] void InternalError(uint16_t code);

}  // namespace kestrando

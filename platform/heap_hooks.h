#pragma once
// What the platform layer asks of the program above it: a full collection when a graphics
// object cannot be made, and the internal-error path. The layer links no interpreter; the
// graphics side installs these at start.

#include <cstdint>

namespace kestrando {

struct TPlatformHooks {
    void (*CollectGarbage)() = [] {};
    void (*InternalError)(uint16_t code) = nullptr;  // does not return
};

extern TPlatformHooks PlatformHooks;

// Ends through the installed internal-error path; aborts when none is installed.
[[noreturn]] void PlatformInternalError(uint16_t code);

}  // namespace kestrando

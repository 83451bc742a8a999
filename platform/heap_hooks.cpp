/*
 * Keeps the one set of hooks and aborts should the installed error hook return.
 */
#include "platform/heap_hooks.h"

#include <cstdlib>

namespace kestrando {

TPlatformHooks PlatformHooks;

void PlatformInternalError(uint16_t code)
{
    if (PlatformHooks.InternalError)
        PlatformHooks.InternalError(code);
    std::abort();
}

}  // namespace kestrando

/*
 * Installs the callbacks between the platform layer and the heap; they lead to these functions
 * only after this has run.
 */
#include "graphics/heap_connection.h"

#include "interpreter/base/fatal_errors.h"
#include "interpreter/heap/regions.h"
#include "platform/graphics_objects.h"
#include "platform/heap_hooks.h"

namespace kestrando {

void ConnectGraphicsToHeap()
{
    PlatformHooks.CollectGarbage = BigClean;
    PlatformHooks.InternalError = InternalError;
    DeleteBitmapHandle = [](uint16_t handle) { GraphicsObjects().Delete(handle); };
}

}  // namespace kestrando

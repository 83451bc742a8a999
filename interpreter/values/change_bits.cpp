/*
 * Defines the global change and visibility flags, each zero at start.
 */
#include "interpreter/values/change_bits.h"

namespace kestrando {

uint8_t WorkspaceChanged = 0;
uint8_t WorkspaceChangedMore = 0;
uint8_t ShowBuried = 0;

}  // namespace kestrando

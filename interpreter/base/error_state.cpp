/*
 * Starts the program with no pending error and no datum.
 */
#include "interpreter/base/error_state.h"

namespace kestrando {

uint16_t ErrorCode = 0;
TValue ErrorDatum = Nil;

}  // namespace kestrando

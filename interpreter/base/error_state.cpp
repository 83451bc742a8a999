#include "interpreter/base/error_state.h"

uint16_t ErrorCode = 0;
TValue ErrorDatum = Nil;

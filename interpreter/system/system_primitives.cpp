#include "interpreter/system/system_primitives.h"

#include "interpreter/system/date_time_primitives.h"

namespace kestrando {

void InstallSystemPrimitives() { InstallDateTimePrimitives(); }

}  // namespace kestrando

#pragma once

// The main window's key tables: "Logo" at the prompt, "LogoRun" while a line runs with option
// fkeys 1, "LogoRun0" otherwise and in run-time mode.

#include <string_view>

#include "windows/accelerators.h"

namespace kestrando {

// The table of that name (case ignored); empty when there is none.
TAcceleratorTable LoadAccelerators(std::string_view name);

}  // namespace kestrando

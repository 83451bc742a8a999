#pragma once

namespace kestrando {
// date, time, dateword and timeword.

// Registers their handlers with the core dispatcher.
void InstallDateTimePrimitives();

}  // namespace kestrando

#pragma once

namespace kestrando {

// Registers sum and difference (with + and -) with the core dispatcher.
void InstallSumPrimitives();

}  // namespace kestrando

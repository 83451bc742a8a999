#pragma once

namespace kestrando {

// Registers product, quotient, div, mod, the signs, int, round, abs, random, randomize, the
// functions of one real and the comparisons with the core dispatcher.
void InstallArithmeticPrimitives();

}  // namespace kestrando

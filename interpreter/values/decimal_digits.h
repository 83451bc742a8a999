#pragma once
// Exact decimal digits of an 80-bit real, and their rounding half up.

#include <string>

namespace kestrando {

struct DecimalDigits {
    // The magnitude is 0.Digits x 10^Point; Digits has no leading or trailing
    // zeros and is empty for zero.
    std::string Digits;
    int Point = 0;
};

// The exact decimal expansion of the magnitude of a finite real.
DecimalDigits ExactDecimalDigits(long double x);

// Rounds half up so that at most keep digits remain (keep <= 0 keeps none
// and may carry into a new leading digit).
void RoundDecimalDigits(DecimalDigits& d, int keep);

}  // namespace kestrando

#pragma once

#include "interpreter/heap/turtle_record.h"

namespace kestrando {

// Largest magnitude a Real6 holds, as the clamping of coordinates uses it.
constexpr long double Real6Limit = 1.7e38L;

// x rounded to the nearest Real6 (a half to the even neighbour); magnitudes below the smallest
// Real6 become 0, beyond the largest the largest of that sign.
Real6 ToReal6(long double x);
long double FromReal6(const Real6& r);
// x as it reads back after being stored as a Real6.
long double RoundToReal6(long double x);
// x clamped into -Real6Limit .. Real6Limit, stored as a Real6.
Real6 ClampToReal6(long double x);

}  // namespace kestrando

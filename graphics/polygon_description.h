#pragma once

// The list input of polygon and polygonline: pairs of a step length and a
// turn angle, or of a repeat count and a list of pairs.

#include <vector>

#include "interpreter/base/heap_value.h"

namespace kestrando {

struct TPolygonStep {
    long double Length = 0;
    long double Turn = 0;
};

// A description counts at most this many points, the start included.
constexpr unsigned PolygonPointLimit = 10000;

// The steps with their repetitions multiplied out. False with error 3074
// (datum the list) for a bad description or one of too many points.
bool ReadPolygonDescription(TValue list, std::vector<TPolygonStep>& steps);

}  // namespace kestrando

#pragma once

// A set of image phases and the Logo text that selects them: runs of consecutive phases, each
// as its first phase and its length.

#include <bitset>
#include <string>

namespace kestrando {

// Phase numbers 0 to 255; empty means all phases.
using TPhaseSet = std::bitset<256>;

// Phases 1 to 250 in runs: "[]" for none, "[2 1]" for one run, "[[1 3][5 1]]" for several.
std::string PhaseSetText(const TPhaseSet& phases);

}  // namespace kestrando

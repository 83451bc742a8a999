/*
 * Scans a set of phases upwards and joins neighbours into runs, which become the text of a Logo
 * list.
 */
#include "choosers/phase_set_text.h"

#include <vector>

namespace kestrando {

namespace {

constexpr size_t LastPhase = 250;

}  // namespace

std::string PhaseSetText(const TPhaseSet& phases)
{
    std::vector<std::string> runs;
    for (size_t first = 1; first <= LastPhase; ++first) {
        if (!phases[first])
            continue;
        // Phases 5, 6 and 7 give first 5 and end 7, so "5 3"; the scan then resumes after 7.
        size_t end = first;
        while (end + 1 <= LastPhase && phases[end + 1])
            ++end;
        runs.push_back(std::to_string(first) + ' ' + std::to_string(end - first + 1));
        first = end;
    }
    if (runs.size() == 1)
        return '[' + runs.front() + ']';
    std::string text = "[";
    for (const std::string& run : runs)
        text += '[' + run + ']';
    return text + ']';
}

}  // namespace kestrando

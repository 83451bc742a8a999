#pragma once

// Where a line of Logo source is drawn in the primitive colour: every word that names a
// primitive, with the blanks between two such names.

#include <string_view>
#include <vector>

namespace kestrando {

struct THighlightRun {
    int Start = 0;
    int End = 0;  // one past the last column
};

using TPrimitiveTest = bool (*)(std::string_view word);

// True when the workspace has a symbol of that name with a primitive code.
bool NamesPrimitive(std::string_view word);

std::vector<THighlightRun> PrimitiveRuns(std::string_view line, TPrimitiveTest isPrimitive = NamesPrimitive);

}  // namespace kestrando

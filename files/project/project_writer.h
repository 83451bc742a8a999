#pragma once
// The bytes of a project file of the running program.

#include <optional>
#include <string>
#include <vector>

#include "interpreter/base/heap_value.h"

namespace kestrando {

struct TProjectContent {
    bool Everything = true;
    // Without Everything, the symbols whose procedure, variable and property list are written.
    std::vector<TValue> Symbols;
    bool Information = false;  // title, short text and description
    bool Picture = false;      // the page picture
    bool Icon = false;         // the project's icon, else a picture of the page
};

// Nothing when a value nests deeper than a reader takes.
std::optional<std::string> ProjectBytes(const TProjectContent& content);

}  // namespace kestrando

#pragma once
// What the chooser of file? offers, read from the datum it is given: the folder it opens, its
// caption and its list of file types.

#include <optional>
#include <string>
#include <vector>

#include "files/open_file_dialog.h"
#include "interpreter/base/heap_value.h"

namespace kestrando {

struct TFileChooserSetup {
    std::string Folder;                  // an internal name
    std::optional<std::string> Caption;  // absent: the primitive's name
    std::vector<TFileFilter> Filters;
};

// Without a datum (nil): every file of the project folder. A datum is a folder word, optionally
// ending in a wildcard pattern, or a list of that word, a caption and pairs of a type
// description and a word of extensions. False with the error set when the datum is refused.
bool FileChooserSetupOf(TValue datum, TFileChooserSetup& setup);

}  // namespace kestrando

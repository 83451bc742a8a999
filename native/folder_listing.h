#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kestrando {

struct TFolderEntry {
    std::string Name;  // program file name text, as found
    uint64_t Size = 0;
};

// The names a program-name pattern "folder\name" finds: with folders the sub-folders, else the
// plain files. Names beginning with "." are skipped; the entries are sorted by name. A missing
// folder finds nothing.
std::vector<TFolderEntry> ListFolder(std::string_view pattern, bool folders);

// "*" and "?" wildcards without case (Windows-1252); a pattern ending in ".*" also matches a name
// without ".", so "*.*" matches every name.
bool MatchesWildcard(std::string_view pattern, std::string_view name);

}  // namespace kestrando

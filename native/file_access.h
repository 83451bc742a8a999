#pragma once

// Files named by program file names (see os_paths.h). Every operation checks its result and
// answers it; none throws.

#include <optional>
#include <string>
#include <string_view>

namespace kestrando {

// The file can be opened for reading; it is closed again. An empty name gives false.
bool FileExists(std::string_view name);

// Deletes the file: 0 when it was deleted, otherwise the error number of the failing step.
int EraseFileByName(std::string_view name);

// Whether the name is an existing folder. A name with "*" is cut back to the last "\" before the
// "*" (with stripPattern the name itself too); a drive root, a bare drive and "\." count as
// existing. When it exists, trailing "\." pairs are removed from the name.
bool FolderExists(std::string& name, bool stripPattern);

// A new, empty file with a unique name in the system's temporary folder, the prefix at the start
// of its name; name becomes its program file name. False when none can be made.
bool MakeTempFileName(std::string& name, std::string_view prefix);

// The whole content of a file; nothing when it cannot be opened or read.
std::optional<std::string> ReadWholeFile(std::string_view name);
// Creates or truncates the file and writes the bytes; false when any step fails.
bool WriteWholeFile(std::string_view name, std::string_view bytes);
// Replaces the file with the bytes or leaves it as it was: they go to a hidden temporary file
// beside it, which takes the old file's mode bits and is renamed over it once written and synced.
// A target without any write bit is refused. 0 on success, otherwise the error number.
int WriteFileAtomically(std::string_view name, std::string_view bytes);

}  // namespace kestrando

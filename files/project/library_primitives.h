#pragma once
// loadlibrary and savelibrary: projects merged into and written from the workspace.

#include <string_view>

#include "files/project/project_writer.h"

namespace kestrando {

// Writes the content to the file the name stands for (ProjectFolder, ".lgp", the clipboard
// pseudo name); error 282 with the file's name when it cannot be written, the old file kept.
bool SaveProjectFile(std::string_view given, const TProjectContent& content);

void InstallLibraryPrimitives();

}  // namespace kestrando

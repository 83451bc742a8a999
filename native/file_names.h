#pragma once

#include <string>
#include <string_view>

// File names as the program writes them: "\" between folders, "%" for the base folder,
// "..\" to climb. They become file-system paths only through OsPath.

namespace kestrando {

// The full-path rule: name relative to folder, with the extension added when the name has none.
void ExpandFileName(std::string& name, std::string_view folder, std::string_view extension);

// A picture name: "#n" (a picture stored in a project) keeps its prefix, the rest goes to
// projectFolder as a project; any other name goes to pictureFolder as a bitmap.
void ExpandPictureFileName(std::string& name, std::string_view projectFolder, std::string_view pictureFolder);

// True when the name's last part from its last "." upper-cased equals extension (".LGO").
bool HasExtension(std::string_view name, std::string_view extension);

// The folder the base folder stands for in names and folders that start with "%".
extern std::string BaseFolder;

}  // namespace kestrando

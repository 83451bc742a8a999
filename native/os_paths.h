#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kestrando {

// Longest full name the program works with; a longer one is refused, never cut.
constexpr size_t MaxFileNameLength = 255;

// The file-system path of a program file name: "\" becomes "/", a leading drive letter is
// dropped, a leading "\" is the root. A name that does not exist as written is resolved
// component by component to its unique case-insensitive match. Nothing when the name is longer
// than the program allows.
std::optional<std::filesystem::path> OsPath(std::string_view name);

// A name given from outside (command line, dialogs; UTF-8) as a program file name: "/" is
// accepted as a separator.
std::string NameFromOutside(std::string_view utf8);

// The program file name of a file-system path.
std::string NameFromOsPath(const std::filesystem::path& path);

}  // namespace kestrando

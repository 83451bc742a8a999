#pragma once

// How a chooser's text is finished: typed inputs written by their kind, chosen paths shortened
// and quoted, face names escaped. Pure functions over Windows-1252 text.

#include <cstdint>
#include <string>
#include <string_view>

namespace kestrando {

// A character that ends a Logo word unless a backslash is put in front of it.
bool IsChooserDelimiter(unsigned char c);

// Rewrites one typed text by its input kind; an empty result means the text is not acceptable.
void NormaliseInput(std::string& text, uint8_t kind);

// Makes path relative to folder (or to BaseFolder, then beginning "%"), without extension.
// The letters A to Z become lower case. A prefix counts only when a backslash follows it.
void ShortenChosenPath(std::string& path, std::string_view folder, std::string_view extension,
                       std::string_view baseFolder);

// Text as one Logo word: every backslash doubled and every delimiter (the blank too) escaped.
std::string EscapeWordText(std::string_view text);

// A chosen path as a quoted Logo word.
inline std::string QuotedChosenPath(std::string_view path) { return '"' + EscapeWordText(path); }

// A chosen variable, ":" and its name, as one Logo word.
inline std::string ChosenVariableText(std::string_view colonName) { return ':' + EscapeWordText(colonName.substr(1)); }

// A file chosen for editfile or file?: the whole path in lower case, quoted.
std::string EditFileText(std::string_view path);

// A picture chosen for loadscreen or savescreen, quoted: "#N" before a path names page picture N
// of a project, shortened for the project folder, else the path is shortened for the picture
// folder. savescreen takes a lone "#" (a new page) the same way.
std::string PictureFileText(std::string_view path, std::string_view projectFolder, std::string_view pictureFolder,
                            std::string_view baseFolder);

// A face name as the inside of a Logo list: delimiters other than the blank get a backslash.
std::string EscapeFaceName(std::string_view face);

}  // namespace kestrando

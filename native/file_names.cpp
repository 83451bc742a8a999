/*
 * Completes file names by text rules alone, without looking at the disk. ExpandFileName settles
 * the folder, climbs, adds the extension and then tidies the separators, and ExpandPictureFileName
 * sends each kind of picture name through it. BaseFolder is shared state, read whenever a name or
 * folder starts with "%", so it must be set before such names are expanded.
 */
#include "native/file_names.h"

#include "native/code_page_case.h"

namespace kestrando {

std::string BaseFolder;

namespace {

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// Keeps the colon of a drive, so climbing stops there: "C:\x" becomes "C:", and "C:" stays as it
// is.
void DropLastComponent(std::string& folder)
{
    const auto at = folder.find_last_of(":\\");
    if (at == std::string::npos)
        folder.clear();
    else
        folder.erase(folder[at] == ':' ? at + 1 : at);
}

}  // namespace

void ExpandFileName(std::string& name, std::string_view folderIn, std::string_view extension)
{
    std::string folder(folderIn);
    if (StartsWith(name, "%")) {
        folder = BaseFolder;
        name.erase(0, 1);
    } else if (StartsWith(folder, "%")) {
        folder = BaseFolder + "\\" + folder.substr(1);
    }
    // Each "..\" is taken off the name and one folder off the end: "..\a" in "C:\x\y" becomes "a"
    // in "C:\x".
    while (name == ".." || StartsWith(name, "..\\")) {
        DropLastComponent(folder);
        name.erase(0, name == ".." ? 2 : 3);
    }
    if (!extension.empty()) {
        // Only a "." after the last "\" counts as an extension, so "a.b\c" still gets one and "c."
        // does not.
        const auto at = name.find_last_of(".\\");
        if (at == std::string::npos || name[at] == '\\')
            name += extension;
    }
    if (name.empty() || (name.find(':') == std::string::npos && !StartsWith(name, "\\")))
        name = folder + "\\" + name;
    while (!name.empty() && name.back() == '\\')
        name.pop_back();
    // The search resumes at the same place, so a run of three or more "\" also shrinks to one.
    for (auto at = name.find("\\\\"); at != std::string::npos; at = name.find("\\\\", at))
        name.erase(at, 1);
}

void ExpandPictureFileName(std::string& name, std::string_view projectFolder, std::string_view pictureFolder)
{
    if (!StartsWith(name, "#")) {
        ExpandFileName(name, pictureFolder, ".bmp");
        return;
    }
    size_t digits = 1;
    while (digits < name.size() && name[digits] >= '0' && name[digits] <= '9')
        ++digits;
    // Keeps "#" and at most four digits, while the rest starts after all the digits: "#12work"
    // gives "#12" and "work", which is expanded as a project.
    const std::string prefix = name.substr(0, std::min<size_t>(digits, 5));
    std::string rest = name.substr(digits);
    if (!rest.empty())
        ExpandFileName(rest, projectFolder, ".lgp");
    name = prefix + rest;
}

bool HasExtension(std::string_view name, std::string_view extension)
{
    // Positions count from 1, as the scan stops at the second character at the latest.
    size_t i = name.size();
    while (i > 1 && name[i - 1] != '\\' && name[i - 1] != '.')
        --i;
    // Without this, i - 1 would wrap round for an empty name and substr would throw.
    if (name.empty())
        i = 1;
    std::string tail;
    // Five characters are taken, one more than ".LGO" has, so that ".lgox" does not pass for it.
    for (char c : name.substr(i - 1, 5))
        tail += char(UpCaseChar(static_cast<unsigned char>(c)));
    return tail == extension.substr(0, 5);
}

}  // namespace kestrando

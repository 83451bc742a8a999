/*
 * Translates between program file names, with "\" and code-page bytes, and file-system paths in
 * UTF-8. OsPath tries the name as written and only then walks it part by part, with UniqueMatch
 * looking for an entry that differs in case. NameFromOutside and NameFromOsPath make the reverse
 * trip.
 */
#include "native/os_paths.h"

#include "native/code_page_tables.h"

#include <algorithm>
#include <clocale>
#include <cwctype>
#include <locale.h>
#include <system_error>

namespace kestrando {

namespace fs = std::filesystem;

namespace {

bool HasDrive(std::string_view name)
{
    return name.size() >= 2 && name[1] == ':' &&
           ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
}

// A file name folded for comparison without case: its code-page form, lower-cased.
std::wstring Folded(std::string_view utf8)
{
    // Made once and kept. The plain "C" locale lower-cases only A to Z, so accented capitals need
    // this one; towlower is the fallback when it cannot be made.
    static const locale_t unicode = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(0));
    std::wstring out;
    for (char c : Utf8ToCodePage(utf8)) {
        const wint_t ch = wint_t(CodePageToUnicode(static_cast<unsigned char>(c)));
        out.push_back(wchar_t(unicode != locale_t(0) ? towlower_l(ch, unicode) : std::towlower(ch)));
    }
    return out;
}

// The entry of folder whose name matches component without case, when exactly one does.
std::optional<std::string> UniqueMatch(const fs::path& folder, const std::string& component)
{
    std::error_code error;
    fs::directory_iterator entries(folder.empty() ? fs::path(".") : folder, error);
    if (error)
        return std::nullopt;
    const std::wstring wanted = Folded(component);
    std::optional<std::string> match;
    for (const auto& entry : entries) {
        const std::string file = entry.path().filename().string();
        if (Folded(file) != wanted)
            continue;
        // With two candidates, such as "Data" and "DATA" for "data", neither is chosen.
        if (match)
            return std::nullopt;
        match = file;
    }
    return match;
}

}  // namespace

std::optional<fs::path> OsPath(std::string_view name)
{
    if (name.size() > MaxFileNameLength)
        return std::nullopt;
    // The drive has no counterpart here: "C:\Data\a" becomes "/Data/a", and "C:a" becomes the
    // relative "a".
    if (HasDrive(name))
        name.remove_prefix(2);
    std::string text = CodePageToUtf8(name);
    // Safe on UTF-8, where each byte of a longer character is 0x80 or above and cannot be a "\".
    std::replace(text.begin(), text.end(), '\\', '/');
    const fs::path written = text;
    std::error_code error;
    if (fs::exists(written, error))
        return written;

    fs::path resolved = written.root_path();
    for (const auto& part : written.relative_path()) {
        const fs::path next = resolved / part;
        // Folder iteration does not list "." and "..", so they are taken over without a search.
        if (part == "." || part == ".." || fs::exists(next, error)) {
            resolved = next;
            continue;
        }
        const auto match = UniqueMatch(resolved, part.string());
        // A part without a single match stays as written, so the path of a file still to be
        // created keeps the caller's spelling under the folders that were found.
        resolved /= match ? fs::path(*match) : part;
    }
    return resolved;
}

std::string NameFromOutside(std::string_view utf8)
{
    std::string name = Utf8ToCodePage(utf8);
    std::replace(name.begin(), name.end(), '/', '\\');
    return name;
}

// A character without a code-page byte becomes "?". Folded does the same to the names on disk, so
// OsPath can still find the file when just one entry fits.
std::string NameFromOsPath(const fs::path& path) { return NameFromOutside(path.string()); }

}  // namespace kestrando

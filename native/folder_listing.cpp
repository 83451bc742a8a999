/*
 * Lists the files or sub-folders of one folder whose names fit a wildcard pattern. ListFolder
 * splits the pattern at its last "\", finds the folder through OsPath and puts each entry's name
 * to MatchesWildcard. That tries the pattern as written and then the special reading of a final
 * ".*".
 */
#include "native/folder_listing.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "native/code_page_case.h"
#include "native/os_paths.h"

namespace kestrando {

namespace fs = std::filesystem;

namespace {

bool SameChar(char a, char b) { return UpCaseChar(static_cast<uint8_t>(a)) == UpCaseChar(static_cast<uint8_t>(b)); }

// Greedy matching that backtracks only to the last "*": linear in the name for each star.
bool MatchesPlain(std::string_view pattern, std::string_view name)
{
    size_t p = 0, n = 0;
    // star is the place of the last "*" in the pattern, and resume the place in the name where the
    // text after that star was last tried.
    size_t star = std::string_view::npos, resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || (pattern[p] != '*' && SameChar(pattern[p], name[n])))) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = n;
        } else if (star != std::string_view::npos) {
            // Lets the last star take one more character and tries again. For "*ab" and "aab" the
            // first try fails at the second "a"; the retry from there matches.
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    // Stars left at the end match nothing at all, so "a*" fits "a".
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

}  // namespace

bool MatchesWildcard(std::string_view pattern, std::string_view name)
{
    if (MatchesPlain(pattern, name))
        return true;
    // "read*.*" fits "README" here: the name has no ".", and "read*" matches it.
    return pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" &&
           name.find('.') == std::string_view::npos && MatchesPlain(pattern.substr(0, pattern.size() - 2), name);
}

std::vector<TFolderEntry> ListFolder(std::string_view pattern, bool folders)
{
    std::vector<TFolderEntry> entries;
    const size_t slash = pattern.rfind('\\');
    const std::string_view folder = slash == std::string_view::npos ? std::string_view() : pattern.substr(0, slash);
    const std::string_view names = slash == std::string_view::npos ? pattern : pattern.substr(slash + 1);
    // An empty folder part stands for the root, so "\*.bmp" and "*.bmp" both look there.
    const auto path = OsPath(folder.empty() ? std::string_view("\\") : folder);
    if (!path)
        return entries;
    std::error_code error;
    // A folder that cannot be opened leaves the list empty; an error on the way ends the loop and
    // keeps the entries found so far.
    for (fs::directory_iterator it(*path, error), end; !error && it != end; it.increment(error)) {
        const std::string name = NameFromOsPath(it->path().filename());
        // The skipped names include the temporary files of WriteFileAtomically, which begin with
        // ".".
        if (name.empty() || name.front() == '.' || !MatchesWildcard(names, name))
            continue;
        std::error_code kind;
        if (folders ? !it->is_directory(kind) : !it->is_regular_file(kind))
            continue;
        TFolderEntry entry{name, 0};
        if (!folders) {
            const uintmax_t size = it->file_size(kind);
            // On an error file_size answers the largest number, so 0 is put in its place.
            entry.Size = kind ? 0 : size;
        }
        entries.push_back(std::move(entry));
    }
    // The file system gives entries in no set order. The comparison goes by bytes, so "Zoo" comes
    // before "abc".
    std::sort(entries.begin(), entries.end(),
              [](const TFolderEntry& a, const TFolderEntry& b) { return a.Name < b.Name; });
    return entries;
}

}  // namespace kestrando

/*
 * Implements three Logo primitives that list a folder, erase a source file and test whether one
 * exists. dir turns each input into a pattern, gathers the matches of all patterns in one vector,
 * sorts it and builds a Logo list from it. The other two pop a single input and share SourceFileOf
 * to get a file name from it. Failures are reported through the error state with Nil as the
 * result, so a caller has to look at ErrorCode to tell erasefile's success from its failure.
 */
#include "files/directory_primitives.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "interpreter/base/error_codes.h"
#include "interpreter/base/error_state.h"
#include "interpreter/heap/objects.h"
#include "interpreter/heap/roots.h"
#include "interpreter/heap/value_stack.h"
#include "interpreter/io/folders.h"
#include "interpreter/values/list_building.h"
#include "interpreter/values/number_atoms.h"
#include "interpreter/values/typed_inputs.h"
#include "interpreter/values/words.h"
#include "interpreter/vocabulary/file_dispatch.h"
#include "interpreter/vocabulary/primitive_codes.h"
#include "interpreter/vocabulary/truth_words.h"
#include "native/ascii_case.h"
#include "native/file_access.h"
#include "native/folder_listing.h"

namespace kestrando {

namespace {

constexpr size_t MaxListing = 4000;
constexpr size_t MaxNameText = 80;

struct TDirEntry {
    std::string Name;       // before the last "."
    std::string Extension;  // after the last "."; empty without one
    bool Folder = false;
    int32_t Size = 0;
};

// Folders first, then by extension, then by name, byte by byte.
bool SortsBefore(const TDirEntry& a, const TDirEntry& b)
{
    if (a.Folder != b.Folder)
        return a.Folder;
    if (a.Extension != b.Extension)
        return a.Extension < b.Extension;
    return a.Name < b.Name;
}

// dir only peeks at its inputs while it works, so each of its return paths has to pop all of them
// here.
void DropInputs(uint8_t count)
{
    for (unsigned n = 0; n < count; ++n)
        PopValue();
}

TDirEntry EntryOf(std::string name, uint64_t size, bool folder)
{
    // The sort compares bytes, so lowering file names makes their order independent of case;
    // folders keep theirs.
    if (!folder)
        name = LowerAToZ(name);
    TDirEntry entry;
    entry.Folder = folder;
    // Sizes above 2147483647 are given as that number instead of wrapping in the cast.
    entry.Size = int32_t(std::min<uint64_t>(size, std::numeric_limits<int32_t>::max()));
    // "a.b.lgp" splits into "a.b" and "lgp"; ListOfEntries puts the dot back.
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos) {
        entry.Name = std::move(name);
    } else {
        entry.Name = name.substr(0, dot);
        entry.Extension = name.substr(dot + 1);
    }
    return entry;
}

// Adds the entries a pattern finds; past the limit each new one replaces the last.
void AddMatches(std::string pattern, std::vector<TDirEntry>& entries)
{
    // A "<" in the pattern asks for folders instead of files and is taken out. "<" alone becomes
    // "*.*", "sub\<" becomes "sub\*.*", and "<a*" becomes "a*".
    const size_t mark = pattern.find('<');
    const bool folders = mark != std::string::npos;
    if (folders) {
        const bool last = mark + 1 == pattern.size();
        pattern.erase(mark, 1);
        if (last || pattern.empty() || pattern.back() == '\\')
            pattern += "*.*";
    }
    ExpandProjectFileName(pattern, folders ? ".*" : ".lgp");
    for (TFolderEntry& found : ListFolder(pattern, folders)) {
        TDirEntry entry = EntryOf(std::move(found.Name), folders ? 0 : found.Size, folders);
        if (entries.size() < MaxListing)
            entries.push_back(std::move(entry));
        else
            entries.back() = std::move(entry);
    }
}

// Walks backwards because Cons adds at the front, so the list ends up in the order of the entries.
// Each entry becomes a pair such as [demo.lgp 1200]. The partly built lists are held in roots
// while the calls below allocate.
TValue ListOfEntries(const std::vector<TDirEntry>& entries)
{
    LocalRoot result;
    LocalRoot pair;
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        pair = LongintToAtom(it->Size);
        pair = Cons(0, pair, Nil);
        const TValue word = MakeWord(it->Extension.empty() ? it->Name : it->Name + "." + it->Extension);
        pair = Cons(0, word, pair);
        result = Cons(0, pair, result);
    }
    return NilToEmptyList(result);
}

TValue dir(uint16_t, uint8_t count)
{
    std::vector<std::string> patterns;
    // Without inputs only files are listed, since this pattern has no "<".
    if (count == 0)
        patterns.push_back("*.*");
    for (unsigned n = count; n > 0; --n) {
        const TValue input = PeekValue(n - 1);
        // A true result means that the input was refused. Every input is checked before the disk
        // is read.
        if (CheckNonEmptyWord(input)) {
            DropInputs(count);
            return Nil;
        }
        patterns.push_back(getstring(input));
    }
    std::vector<TDirEntry> entries;
    for (const std::string& pattern : patterns)
        AddMatches(pattern, entries);
    // A file matched by two patterns is listed twice; nothing removes duplicates.
    std::stable_sort(entries.begin(), entries.end(), SortsBefore);
    const TValue result = ListOfEntries(entries);
    DropInputs(count);
    return result;
}

// The source file a name input stands for; empty after an input error or when the name is too
// long to be one.
std::string SourceFileOf(TValue input)
{
    if (CheckNonEmptyWord(input))
        return {};
    std::string name = getstring(input);
    // An overlong name sets no error: erasefile then reports that it cannot read the file, and
    // filep answers false.
    if (name.size() > MaxNameText)
        return {};
    ExpandProjectFileName(name, ".lgo");
    return name;
}

TValue erasefile(uint16_t, uint8_t)
{
    LocalRoot input = PopValue();
    const std::string name = SourceFileOf(input);
    // Tested before the name, because the empty name after an input error would otherwise replace
    // that error with CannotReadFile.
    if (ErrorCode != 0)
        return Nil;
    // The order matters: the erase is tried only on a file that exists, and any nonzero result
    // counts as failure.
    if (name.empty() || !FileExists(name) || EraseFileByName(name) != 0)
        SetError(CannotReadFile, input);
    return Nil;
}

TValue filep(uint16_t, uint8_t)
{
    LocalRoot input = PopValue();
    const std::string name = SourceFileOf(input);
    if (ErrorCode != 0)
        return Nil;
    return TruthWord(!name.empty() && FileExists(name));
}

}  // namespace

void InstallDirectoryPrimitives()
{
    static constexpr TFileRow Rows[] = {
        {TPrimitiveCode::Dir, dir},
        {TPrimitiveCode::EraseFile, erasefile},
        {TPrimitiveCode::FileP, filep},
    };
    SetFileHandlers(Rows);
}

}  // namespace kestrando

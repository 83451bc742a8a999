/*
 * Turns a datum into what a file chooser needs: a starting folder, an optional caption and a list
 * of filters. FileChooserSetupOf first checks every item, then reads them by position: folder with
 * pattern, caption, and from the third on pairs of description and extensions. PatternOf and
 * FolderOf cut the same expanded name in two, and ExtensionsPattern builds the pattern of one
 * pair.
 */
#include "files/file_chooser_datum.h"

#include <algorithm>
#include <string_view>

#include "interpreter/base/error_codes.h"
#include "interpreter/base/error_state.h"
#include "interpreter/heap/objects.h"
#include "interpreter/io/folders.h"
#include "interpreter/values/list_building.h"
#include "interpreter/values/typed_inputs.h"
#include "interpreter/values/value_predicates.h"
#include "interpreter/values/words.h"
#include "native/file_access.h"
#include "native/file_names.h"

namespace kestrando {

namespace {

constexpr size_t FilterTextLimit = 40;

// The pattern from the last "*": "*.ext" when an extension follows "*.", else "*".
std::string PatternOf(std::string_view name)
{
    // "C:\work\*.txt" gives "*.txt", while "C:\work\a*" gives "*".
    const size_t star = name.rfind('*');
    if (star == std::string_view::npos || name.substr(star, 2) != "*." || name.size() == star + 2)
        return "*";
    return std::string(name.substr(star));
}

// The folder of the name: before its last "*" up to the last "\" or ":", else the name itself.
std::string FolderOf(std::string_view name)
{
    const size_t star = name.rfind('*');
    if (star == std::string_view::npos)
        return std::string(name);
    // A ":" is kept and a "\" dropped: "C:*.txt" gives "C:" and "C:\work\*.txt" gives "C:\work".
    const size_t end = name.find_last_of(":\\", star);
    return std::string(name.substr(0, end == std::string_view::npos ? 0 : end + (name[end] == ':')));
}

// "txt lgo" as "*.txt;*.lgo".
std::string ExtensionsPattern(std::string_view extensions)
{
    std::string pattern;
    size_t at = 0;
    while ((at = extensions.find_first_not_of(' ', at)) != std::string_view::npos) {
        // The last word has no space after it, so find gives npos and min turns that into the end
        // of the text.
        const size_t end = std::min(extensions.find(' ', at), extensions.size());
        pattern += (pattern.empty() ? "*." : ";*.") + std::string(extensions.substr(at, end - at));
        at = end;
    }
    return pattern.substr(0, FilterTextLimit);
}

}  // namespace

bool FileChooserSetupOf(TValue datum, TFileChooserSetup& setup)
{
    if (datum == Nil) {
        setup.Folder = ProjectFolder;
        setup.Filters = {{"(*.*)", "*.*"}};
        return true;
    }
    // The items of a list datum, or the word alone.
    std::vector<TValue> items = ListItems(datum);
    if (items.empty())
        items.push_back(datum);
    // All checks come before setup is written, so a refused datum leaves it unchanged.
    for (const TValue item : items)
        if (CheckWordNotArray(item))
            return false;
    std::string name = getstring(items[0]);
    ExpandFileName(name, BaseFolder, "");
    if (std::string folder = name; !FolderExists(folder, false))
        return !SetError(NoSuchFolder, items[0]);
    setup.Folder = FolderOf(name);
    std::string pattern = PatternOf(name);
    if (items.size() > 1)
        setup.Caption = getstring(items[1]);
    setup.Filters.clear();
    // A pair without extensions takes the pattern of the folder word, but only the first such
    // pair; later ones get "*.*". With "*.txt" in the folder word and two pairs without
    // extensions, the filters are "*.txt" and "*.*". A description left without a partner at the
    // end counts as such a pair.
    for (size_t k = 2; k < items.size(); k += 2) {
        const std::string extensions = k + 1 < items.size() ? ExtensionsPattern(getstring(items[k + 1])) : "";
        setup.Filters.push_back(
            {getstring(items[k]).substr(0, FilterTextLimit), extensions.empty() ? pattern : extensions});
        if (extensions.empty())
            pattern = "*.*";
    }
    if (setup.Filters.empty())
        setup.Filters = {{"(" + pattern + ")", pattern}};
    return true;
}

}  // namespace kestrando

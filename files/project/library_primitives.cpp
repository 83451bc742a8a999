/*
 * Merges projects into the workspace and writes the workspace, or the symbols named in the inputs,
 * out as a project. Both primitives take their inputs from the value stack, turn the given name
 * into a file name, and leave the reading or writing to LoadProject, LoadProjectFile or
 * SaveProjectFile. For the clipboard the data passes through a temporary file whose name takes the
 * place of the given one. Failures travel in ErrorCode, so it is tested before work that depends
 * on an earlier step.
 */
#include "files/project/library_primitives.h"

#include <string>

#include "files/project/project_reader.h"
#include "interpreter/base/error_codes.h"
#include "interpreter/base/error_state.h"
#include "interpreter/heap/objects.h"
#include "interpreter/heap/roots.h"
#include "interpreter/heap/value_stack.h"
#include "interpreter/io/clipboard_bridge.h"
#include "interpreter/io/folders.h"
#include "interpreter/io/source_loading.h"
#include "interpreter/values/typed_inputs.h"
#include "interpreter/values/value_predicates.h"
#include "interpreter/values/words.h"
#include "interpreter/vocabulary/file_dispatch.h"
#include "interpreter/vocabulary/primitive_codes.h"
#include "interpreter/workspace/workspace.h"
#include "native/file_access.h"

namespace kestrando {

namespace {

// Everything but the page picture, buried, merged.
constexpr uint16_t LibraryMask = 0x7F6;
constexpr uint8_t LibraryMode = ProjectBury | ProjectMerge;

TValue loadlibrary(uint16_t, uint8_t)
{
    LocalRoot input = PopValue();
    if (CheckNonEmptyWord(input))
        return Nil;
    std::string name = getstring(input);
    // Rewrites name in place; for the clipboard it then names the temporary file, which is erased
    // after the load.
    const bool clipboard = ResolveFileName(name, ProjectFolder, ".lgp", ProjectTempPrefix, ProjectClipboardFormat);
    if (ErrorCode != 0)
        return Nil;
    if (clipboard)
        LoadProjectFile(name, ClipboardPseudoName(), LibraryMode, LibraryMask);
    else
        LoadProject(name, LibraryMode, LibraryMask);
    // Set even after a failed load, because sections read before the damage have already been
    // merged.
    WorkspaceModified = true;
    if (clipboard)
        EraseFileByName(name);
    RefreshMemoryWindow();
    return Nil;
}

// The symbols an input names: a word, or the words of a list.
void AddNamedSymbols(TValue input, std::vector<TValue>& symbols)
{
    if (IsList(input)) {
        // An empty list adds nothing, and nested lists are walked to their words by recursion.
        for (TValue cell = input; cell != Nil && Cell(cell).First != Nil; cell = Cell(cell).Rest)
            AddNamedSymbols(Cell(cell).First, symbols);
        return;
    }
    if (CheckNonEmptyWord(input))
        return;
    if (const TValue symbol = SymbolOfWord(input); symbol != Nil)
        symbols.push_back(symbol);
}

TValue savelibrary(uint16_t, uint8_t count)
{
    // Inputs are peeked, not popped, while the content is gathered. With three inputs the name
    // lies at depth 2 and the symbol inputs are visited at depths 1 and 0, in the order given. A
    // lone name saves everything.
    if (!CheckInputCount(count, 1, 255)) {
        const TValue name = PeekValue(count - 1u);
        TProjectContent content;
        content.Everything = count == 1;
        for (unsigned n = count - 1u; n > 0 && ErrorCode == 0; --n)
            AddNamedSymbols(PeekValue(n - 1), content.Symbols);
        if (ErrorCode == 0 && !CheckNonEmptyWord(name))
            SaveProjectFile(getstring(name), content);
    }
    for (unsigned n = 0; n < count; ++n)
        PopValue();
    return Nil;
}

}  // namespace

bool SaveProjectFile(std::string_view given, const TProjectContent& content)
{
    std::string name(given);
    const bool clipboard = ResolveFileName(name, ProjectFolder, ".lgp", ProjectTempPrefix, 0);
    if (ErrorCode != 0)
        return false;
    auto bytes = ProjectBytes(content);
    // The old file must be read before it is replaced: its numbered pictures are carried over
    // behind the new bytes, whose size is passed along.
    if (const auto old = bytes && !clipboard ? ReadWholeFile(name) : std::nullopt)
        *bytes += NumberedPictures(*old, bytes->size());
    if (!bytes || WriteFileAtomically(name, *bytes) != 0 ||
        (clipboard && !FileToClipboard(name, ProjectClipboardFormat, true))) {
        if (clipboard)
            EraseFileByName(name);
        SetError(CannotWriteFile, MakeWord(clipboard ? ClipboardPseudoName() : name));
        return false;
    }
    return true;
}

void InstallLibraryPrimitives()
{
    static constexpr TFileRow Rows[] = {
        {TPrimitiveCode::LoadLibrary, loadlibrary},
        {TPrimitiveCode::SaveLibrary, savelibrary},
    };
    SetFileHandlers(Rows);
}

}  // namespace kestrando

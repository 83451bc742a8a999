/*
 * Holds the folder strings that loading, saving and the folder primitives share. InitFolderPaths
 * must run before they are used, as they start out empty. After that SetFolderFromInput replaces
 * one string at a time, and the table FolderKinds links each string to the words that name it.
 */
#include "interpreter/io/folders.h"

#include <array>
#include <utility>

#include "interpreter/base/error_codes.h"
#include "interpreter/base/error_state.h"
#include "interpreter/values/text_utilities.h"
#include "interpreter/values/typed_inputs.h"
#include "interpreter/values/words.h"
#include "native/file_access.h"
#include "native/file_names.h"
#include "texts/ui_strings.h"

namespace kestrando {

std::string DemoFolder;
std::string ImageFolder;
std::string ProblemFolder;
std::string ProjectFolder;
std::string SoundFolder;
std::string ScreenFolder;
// A pointer and not a copy, so a later change of the folder it points to is seen through it.
std::string* PictureFolder = &ProjectFolder;
std::string LoadPath;

namespace {

// One folder with its two names: a message text, which InitFolderPaths also appends to BaseFolder,
// and a fixed one.
struct TFolderKind {
    std::string* Folder;
    uint16_t Message;
    std::string_view FixedName;
};

// In the order the kinds are compared.
const std::array<TFolderKind, 6> FolderKinds{{
    {&DemoFolder, 123, "\\demo"},
    {&ImageFolder, 124, "\\image"},
    {&ProblemFolder, 125, "\\problem"},
    {&ProjectFolder, 126, "\\project"},
    {&SoundFolder, 127, "\\wave"},
    {&ScreenFolder, 128, "\\screen"},
}};

}  // namespace

void InitFolderPaths()
{
    for (const TFolderKind& kind : FolderKinds)
        *kind.Folder = BaseFolder + std::string(MessageString(kind.Message));
    // The test gets a copy, so ScreenFolder keeps the text just built whatever happens to the
    // argument.
    std::string screen = ScreenFolder;
    PictureFolder = FolderExists(screen, true) ? &ScreenFolder : &ProjectFolder;
    LoadPath = ProjectFolder;
}

void SetFolderFromInput(TValue value, std::string& folder)
{
    if (CheckNonEmptyWord(value))
        return;
    std::string text = getstring(value);
    // The old value of folder is the base here, so it must stay untouched until the new one has
    // passed the test below.
    ExpandFileName(text, folder, "");
    if (!FolderExists(text, true)) {
        SetError(NoSuchFolder, value);
        return;
    }
    folder = std::move(text);
}

void GetDemoOrProblemFolder(std::string& text, bool problem) { text = problem ? ProblemFolder : DemoFolder; }

void ExpandProjectFileName(std::string& name, std::string_view extension)
{
    ExpandFileName(name, ProjectFolder, extension);
}

std::string* FolderOfKind(TValue kind)
{
    if (CheckNonEmptyWord(kind))
        return nullptr;
    // The names in the table begin with a backslash, so the kind gets one too: Demo becomes \demo
    // and matches the first entry.
    const std::string text = "\\" + LowCaseText(getstring(kind));
    for (const TFolderKind& entry : FolderKinds)
        if (text == MessageString(entry.Message) || text == entry.FixedName)
            return entry.Folder;
    // The loop returns at the first match, so getting here means that no entry has this name.
    SetError(NoSuchFolder, kind);
    return nullptr;
}

}  // namespace kestrando

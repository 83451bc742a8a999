/*
 * Carries out loading, saving, copying and pasting of the page picture. The four command numbers
 * are registered with one dispatcher, PictureCommand. Copy and paste use the same save and load
 * routines as files, with a special clipboard name in place of a path. Errors travel through the
 * shared ErrorCode: each operation clears it first, the work may set it, and Report shows and
 * clears it at the end.
 */
#include "shell/file_commands_pictures.h"

#include <string>

#include "files/picture_dialogs.h"
#include "graphics/page_pictures.h"
#include "graphics/palette_reset.h"
#include "graphics/project_picture_hooks.h"
#include "graphics/world_extents.h"
#include "interpreter/base/error_codes.h"
#include "interpreter/base/error_state.h"
#include "interpreter/evaluator/error_report.h"
#include "interpreter/io/folders.h"
#include "interpreter/io/source_loading.h"
#include "interpreter/values/words.h"
#include "interpreter/workspace/logo_options.h"
#include "native/code_page_case.h"
#include "native/file_access.h"
#include "native/file_names.h"
#include "shell/main_window.h"
#include "texts/ui_strings.h"
#include "windows/beep.h"
#include "windows/busy_cursor.h"
#include "windows/main_commands.h"
#include "windows/yes_no_dialogs.h"

namespace kestrando {

namespace {

constexpr uint16_t LoadPictureCommand = 200;
constexpr uint16_t SavePictureCommand = 201;
constexpr uint16_t CopyPictureCommand = 214;
constexpr uint16_t PastePictureCommand = 215;
constexpr uint16_t ClipboardNameText = 130;
constexpr uint8_t SavePictureErrorKind = 7;

// The folder comes without its closing backslash, and a name with no backslash gives an empty
// folder.
std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('\\');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// The part after the folder that holds pictures of its kind (the project folder for projects),
// when the path begins with it.
std::string ShortenedPath(const std::string& path)
{
    // With the picture folder C:\PICS the prefix is C:\PICS\, 8 characters, so c:\pics\a.bmp
    // shortens to a.bmp. Case is ignored in the comparison.
    const std::string prefix = (HasExtension(path, ".LGP") ? ProjectFolder : *PictureFolder) + "\\";
    // A path no longer than the prefix is returned whole, which keeps the loop below within the
    // path and the result from being empty.
    if (path.size() <= prefix.size())
        return path;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (UpCaseChar(uint8_t(prefix[i])) != UpCaseChar(uint8_t(path[i])))
            return path;
    return path.substr(prefix.size());
}

// Silent when no error is set. Otherwise the error is cleared after being shown, so that it does
// not linger into the next command.
void Report(uint8_t kind)
{
    if (ErrorCode == 0)
        return;
    ReportErrorInMainWindow(0, kind, 0);
    SetError(0, Nil);
}

// The page from a picture file, a project's page picture or the clipboard; error 538 with datum.
void LoadPage(const std::string& name, const std::string& datum)
{
    TBusyScope busy;
    if (!LoadScreenPicture(nullptr, name, LogoColour(0)))
        SetError(CannotLoadPicture, MakeWord(datum));
    RedrawAllTurtles();
    WorkspaceModified = true;
}

void LoadPicture()
{
    std::string name;
    if (RunState != 1 || RunOpenPictureDialog(MainWindowPtr, name, *PictureFolder) != PictureOk)
        return;
    SetError(0, Nil);
    const bool project = IsProjectPictureName(name);
    const std::string path = project ? name.substr(1) : name;
    // The folder is changed before the path is shortened for the error datum: after C:\A\B.BMP is
    // chosen, PictureFolder leads to C:\A and the datum is B.BMP. PictureFolder is a pointer, so
    // it must be aimed at ScreenFolder for the new folder to count.
    if (AutoPath) {
        if (project) {
            ProjectFolder = FolderOf(path);
        } else {
            ScreenFolder = FolderOf(path);
            PictureFolder = &ScreenFolder;
        }
    }
    if (!KeepPalette)
        resetpalette(false);
    LoadPage(name, (project ? "#" : "") + ShortenedPath(path));
    Report(0);
}

void SavePicture()
{
    if (RunState != 1 || !SaveAllowed) {
        MessageBeep();
        return;
    }
    std::string name;
    if (RunSavePictureDialog(MainWindowPtr, name, *PictureFolder) != PictureOk)
        return;
    const bool project = IsProjectPictureName(name);
    const std::string path = project ? name.substr(1) : name;
    SetError(0, Nil);
    // Without confirmation nothing is saved, yet the error test below still runs; a declined save
    // is therefore silent unless an error was set on the way.
    if (project ? ConfirmExistingFile(MainWindowPtr, name) : ConfirmOverwrite(MainWindowPtr, name))
        SavePictureFile(MakeWord(name));
    // CannotReadFile keeps its own code; every other error is turned into CannotSavePicture. Both
    // get the shortened path as datum.
    if (ErrorCode != 0)
        SetError(ErrorCode == CannotReadFile ? CannotReadFile : CannotSavePicture, MakeWord(ShortenedPath(path)));
    Report(SavePictureErrorKind);
}

void PictureCommand(uint16_t command)
{
    switch (command) {
    case LoadPictureCommand:
        LoadPicture();
        break;
    case SavePictureCommand:
        SavePicture();
        break;
    case CopyPictureCommand:
        SetError(0, Nil);
        SavePictureFile(MakeWord(MessageText(ClipboardNameText)));
        Report(0);
        break;
    case PastePictureCommand:
        SetError(0, Nil);
        LoadPage(MessageText(ClipboardNameText), MessageText(ClipboardNameText));
        Report(0);
        break;
    default:
        break;
    }
}

}  // namespace

void InstallPictureFileCommands()
{
    for (const uint16_t command : {LoadPictureCommand, SavePictureCommand, CopyPictureCommand, PastePictureCommand})
        RegisterMainCommand(command, PictureCommand);
}

}  // namespace kestrando

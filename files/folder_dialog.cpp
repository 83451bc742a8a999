/*
 * Runs the shared open-file dialog as a folder picker. The base class does the browsing: a
 * double-click in the folder list moves its current folder, and OK ends the dialog without regard
 * to a file name. The caller's string is both the starting folder and the result, and it is left
 * alone unless the dialog ends with OK.
 */
#include "files/folder_dialog.h"

#include <array>

#include "files/file_dialog_help.h"
#include "files/open_file_dialog.h"
#include "native/ascii_case.h"
#include "windows/exec_dialog.h"

namespace kestrando {

namespace {

constexpr uint16_t FolderCaption = 75;
constexpr uint16_t FolderHelpTopic = 512;

// The hidden edit and type list must stay, because the base class fetches both by number and uses
// them without a null check.
constexpr std::array<TControlTemplate, 9> FolderControls = {{
    {FileNameEdit, ControlKind::Edit, 0, 6, 16, 90, 12, CS_HIDDEN},
    {FileList, ControlKind::ListBox, 0, 6, 32, 90, 68},
    {1100, ControlKind::Static, 49, 102, 6, 50, 9},
    {FolderText, ControlKind::Static, 0, 102, 16, 100, 9},
    {FolderList, ControlKind::ListBox, 0, 102, 32, 100, 68},
    {FileTypeList, ControlKind::ComboBox, 0, 6, 114, 90, 12, CS_HIDDEN},
    {IDOK, ControlKind::DefaultButton, 1, 210, 6, 56, 14},
    {IDCANCEL, ControlKind::Button, 2, 210, 24, 56, 14},
    {FileDialogHelpButton, ControlKind::Button, 5, 210, 42, 56, 14},
}};
constexpr TDialogTemplate FolderTemplate = {FolderCaption, 30, 30, 271, 137, FolderControls};

// Opening a folder of the list moves the dialog there; OK takes the folder shown.
class TFolderDialog : public TOpenFileDialog {
public:
    TFolderDialog(QWidget* parent, const std::string& folder)
        : TOpenFileDialog(parent, FolderTemplate, folder, {{"", "*.lgp"}}, "lgp")
    {
        SetHelpTopic(FolderHelpTopic);
    }
    // The base version refuses an empty name edit, and here that edit is hidden.
    bool CanClose() override { return true; }
};

}  // namespace

bool FolderDialog(QWidget* parent, std::string& folder)
{
    TFolderDialog dialog(parent, folder);
    if (ExecDialog(dialog) != IDOK)
        return false;
    folder = LowerAToZ(dialog.Folder());
    return true;
}

}  // namespace kestrando

#include "files/logo_file_dialog.h"

#include <QComboBox>

#include <array>

#include "files/open_file_dialog.h"
#include "native/file_access.h"
#include "native/file_names.h"
#include "texts/ui_strings.h"
#include "windows/exec_dialog.h"

namespace kestrando {

namespace {

constexpr uint16_t OpenCaption = 71;
constexpr uint16_t SaveCaption = 72;

constexpr std::array<TControlTemplate, 11> FileControls = {{
    {1090, ControlKind::Static, 48, 6, 6, 76, 9},
    {FileNameEdit, ControlKind::Edit, 0, 6, 16, 90, 12},
    {FileList, ControlKind::ListBox, 0, 6, 32, 90, 68},
    {1100, ControlKind::Static, 49, 102, 6, 50, 9},
    {FolderText, ControlKind::Static, 0, 102, 16, 100, 9},
    {FolderList, ControlKind::ListBox, 0, 102, 32, 100, 68},
    {1089, ControlKind::Static, 50, 6, 104, 90, 9},
    {FileTypeList, ControlKind::ComboBox, 0, 6, 114, 90, 12},
    {DriveList, ControlKind::ComboBox, 0, 102, 114, 100, 12, CS_HIDDEN},
    {IDOK, ControlKind::DefaultButton, 1, 210, 6, 56, 14},
    {IDCANCEL, ControlKind::Button, 2, 210, 24, 56, 14},
}};
constexpr TDialogTemplate OpenTemplate = {OpenCaption, 30, 30, 271, 137, FileControls};
constexpr TDialogTemplate SaveTemplate = {SaveCaption, 30, 30, 271, 137, FileControls};

std::vector<TFileFilter> LogoFileFilters()
{
    return {{UiString(160), "*.lgp"}, {UiString(161), "*.lgo"}, {UiString(162), "*"}};
}

TLogoFileType ChosenType(const QWidget& dialog)
{
    const int index = qobject_cast<QComboBox*>(DialogControl(dialog, FileTypeList))->currentIndex();
    return index == 1 ? TLogoFileType::Source : index == 2 ? TLogoFileType::Any : TLogoFileType::Project;
}

// The name need not exist; a folder or a pattern is opened as in the open dialog.
class TSaveFileDialog : public TOpenFileDialog {
public:
    TSaveFileDialog(QWidget* parent, const std::string& folder)
        : TOpenFileDialog(parent, SaveTemplate, folder, LogoFileFilters(), "lgp")
    {
    }
    bool CanClose() override
    {
        std::string full = TypedPath();
        if (full.empty())
            return false;
        std::string folder = full;
        if (full.find_first_of("*?") != std::string::npos || FolderExists(folder, false))
            return TOpenFileDialog::CanClose();
        Chosen = SaveAsName(full, ChosenType(*this));
        return true;
    }
    std::string Chosen;
};

std::string::size_type ExtensionDot(const std::string& name)
{
    const auto at = name.find_last_of(".\\");
    return at != std::string::npos && name[at] == '.' ? at : std::string::npos;
}

}  // namespace

std::string SaveAsName(std::string name, TLogoFileType type)
{
    const auto dot = ExtensionDot(name);
    if (type == TLogoFileType::Source) {
        name = name.substr(0, dot) + ".lgo";
    } else if (type == TLogoFileType::Project && (dot == std::string::npos || HasExtension(name, ".LGO"))) {
        name = name.substr(0, dot) + ".lgp";
    }
    return name;
}

bool RunLogoFileDialog(QWidget* parent, bool save, const std::string& folder, TLogoFileChoice& choice)
{
    if (save) {
        TSaveFileDialog dialog(parent, folder);
        if (ExecDialog(dialog) != IDOK)
            return false;
        choice.Path = dialog.Chosen;
        choice.Type = ChosenType(dialog);
        return true;
    }
    TOpenFileDialog dialog(parent, OpenTemplate, folder, LogoFileFilters(), "lgp");
    if (ExecDialog(dialog) != IDOK)
        return false;
    choice.Path = dialog.ChosenPath();
    choice.Type = HasExtension(choice.Path, ".LGO") ? TLogoFileType::Source : TLogoFileType::Project;
    return true;
}

}  // namespace kestrando

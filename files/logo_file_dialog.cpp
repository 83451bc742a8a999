/*
 * Opens and saves projects and source files on top of the shared open-file dialog, and also runs
 * that dialog plainly with a caller's own folder and filters. RunLogoFileDialog runs the dialog
 * and, after OK, first hands back the options and then reads the path and type from it. The dialog
 * works with two option records, the caller's and a private one for source files, and the selected
 * type decides which one is edited. After saving, the type comes from the type list; after
 * opening, it comes from the extension of the chosen file.
 */
#include "files/logo_file_dialog.h"

#include <QComboBox>

#include <array>

#include "files/file_chooser_datum.h"
#include "files/file_dialog_help.h"
#include "files/file_options_dialog.h"
#include "files/open_file_dialog.h"
#include "files/project/project_reader.h"
#include "interpreter/vocabulary/primitive_codes.h"
#include "interpreter/vocabulary/primitive_names.h"
#include "native/file_access.h"
#include "native/file_names.h"
#include "platform/code_page.h"
#include "texts/ui_strings.h"
#include "windows/exec_dialog.h"

namespace kestrando {

namespace {

constexpr uint16_t OpenCaption = 71;
constexpr uint16_t SaveCaption = 72;

// The 14 is the nine common controls plus these five. SetupWindow shows the options and
// information buttons when there is a record to edit, and RunLogoFileDialog shows Help when it is
// given a topic.
constexpr std::array<TControlTemplate, 14> FileControls = WithFileControls(std::array<TControlTemplate, 5>{{
    {IDOK, ControlKind::DefaultButton, 1, 210, 6, 56, 14},
    {IDCANCEL, ControlKind::Button, 2, 210, 24, 56, 14},
    {OptionsButton, ControlKind::Button, 166, 210, 48, 56, 14, CS_HIDDEN},
    {InformationButton, ControlKind::Button, 167, 210, 66, 56, 14, CS_HIDDEN},
    {FileDialogHelpButton, ControlKind::Button, 5, 210, 84, 56, 14, CS_HIDDEN},
}});
constexpr TDialogTemplate OpenTemplate = {OpenCaption, 30, 30, 271, 137, FileControls};
constexpr TDialogTemplate SaveTemplate = {SaveCaption, 30, 30, 271, 137, FileControls};

// The order must match TLogoFileType: SetupWindow uses the enum value as the list index, and
// ChosenType turns the index back into a type.
std::vector<TFileFilter> LogoFileFilters()
{
    return {{UiString(160), "*.lgp"}, {UiString(161), "*.lgo"}, {UiString(162), "*"}};
}

// An index other than 1 or 2, including -1 for no selection, counts as a project.
TLogoFileType ChosenType(const QWidget& dialog)
{
    const int index = qobject_cast<QComboBox*>(DialogControl(dialog, FileTypeList))->currentIndex();
    return index == 1 ? TLogoFileType::Source : index == 2 ? TLogoFileType::Any : TLogoFileType::Project;
}

// Saving, the name need not exist; a folder or a pattern is opened as in the open dialog. With a
// parts record, Options and Information work on it while the project type is chosen, and on the
// record of source files otherwise.
class TLogoFileDialog : public TOpenFileDialog {
public:
    TLogoFileDialog(QWidget* parent, bool save, const std::string& folder, TFileDialogOptions* options,
                    TLogoFileType startType)
        : TOpenFileDialog(parent, save ? SaveTemplate : OpenTemplate, folder, LogoFileFilters(), "lgp"), save_(save),
          options_(options), sourceOptions_(options ? SourceFileOptions(*options) : TFileDialogOptions()),
          startType_(startType)
    {
    }
    void SetupWindow() override
    {
        TOpenFileDialog::SetupWindow();
        qobject_cast<QComboBox*>(DialogControl(*this, FileTypeList))->setCurrentIndex(int(startType_));
        if (!options_)
            return;
        for (const int id : {OptionsButton, InformationButton})
            DialogControl(*this, id)->show();
        connect(qobject_cast<QComboBox*>(DialogControl(*this, FileTypeList)), &QComboBox::currentIndexChanged, this,
                [this] { FollowType(); });
        // The start type was set before the connection above was made, so the buttons need this
        // first call to match it.
        FollowType();
    }
    // The dialogs it opens belong to its owner: a dialog owned by this one would come up disabled.
    void Command(int id) override
    {
        if (id == OptionsButton && options_) {
            TFileOptionsDialog dialog(parentWidget(), ChosenOptions(), save_);
            ExecDialog(dialog);
        } else if (id == InformationButton && options_) {
            std::string name = TypedPath();
            // With nothing typed, the open project's file name is put into the folder shown:
            // folder "\work" and project "\old\house.lgp" give "\work\house.lgp". The substring
            // keeps its backslash, so none is added.
            if (name.empty() && !ProjectFileName.empty())
                name = Folder() + ProjectFileName.substr(ProjectFileName.rfind('\\'));
            if (!name.empty())
                NormaliseProjectName(name);
            TFileInfoDialog dialog(parentWidget(), *options_, name, !save_);
            ExecDialog(dialog);
        } else {
            TOpenFileDialog::Command(id);
        }
    }
    // A pattern or an existing folder goes to the base version, which lists it and returns false,
    // so the dialog stays open. Another name is accepted once SaveAsName has settled its
    // extension; whether the file already exists is not asked here.
    bool CanClose() override
    {
        if (!save_)
            return TOpenFileDialog::CanClose();
        std::string full = TypedPath();
        if (full.empty())
            return false;
        // FolderExists gets a copy, so that full is still the typed name when SaveAsName uses it.
        std::string folder = full;
        if (full.find_first_of("*?") != std::string::npos || FolderExists(folder, false))
            return TOpenFileDialog::CanClose();
        Chosen = SaveAsName(full, ChosenType(*this));
        return true;
    }
    // After OK: the record of the type chosen goes to the caller.
    void ReturnOptions() const
    {
        // For a project the caller's record was edited in place through ChosenOptions, so there is
        // nothing to copy.
        if (options_ && ChosenType(*this) != TLogoFileType::Project)
            *options_ = sourceOptions_;
    }
    std::string Chosen;

private:
    TFileDialogOptions& ChosenOptions()
    {
        return ChosenType(*this) == TLogoFileType::Project ? *options_ : sourceOptions_;
    }
    // Opening, the buttons serve projects only.
    void FollowType()
    {
        const bool enabled = save_ || ChosenType(*this) == TLogoFileType::Project;
        for (const int id : {OptionsButton, InformationButton})
            DialogControl(*this, id)->setEnabled(enabled);
    }

    bool save_;
    TFileDialogOptions* options_;
    TFileDialogOptions sourceOptions_;
    TLogoFileType startType_;
};

// Looking for the point and the backslash together keeps a point in a folder name from counting:
// "\dir\house.lgo" gives 10, while "\my.dir\house" stops at its last backslash and gives npos.
std::string::size_type ExtensionDot(const std::string& name)
{
    const auto at = name.find_last_of(".\\");
    return at != std::string::npos && name[at] == '.' ? at : std::string::npos;
}

}  // namespace

// Without an extension dot is npos and substr takes the whole name, so the new extension is simply
// added. For a source, "\a\tune.txt" becomes "\a\tune.lgo"; for a project it is kept. The type Any
// changes nothing.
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

bool RunLogoFileDialog(QWidget* parent, bool save, const std::string& folder, TLogoFileChoice& choice,
                       TFileDialogOptions* options, TLogoFileType startType, uint16_t helpTopic)
{
    TLogoFileDialog dialog(parent, save, folder, options, startType);
    dialog.SetHelpTopic(helpTopic);
    if (helpTopic != 0)
        DialogControl(dialog, FileDialogHelpButton)->show();
    if (ExecDialog(dialog) != IDOK)
        return false;
    dialog.ReturnOptions();
    if (save) {
        choice.Path = dialog.Chosen;
        choice.Type = ChosenType(dialog);
        return true;
    }
    choice.Path = dialog.ChosenPath();
    // A file picked under the "*" filter with some other extension also counts as a project, so
    // opening does not yield Any.
    choice.Type = HasExtension(choice.Path, ".LGO") ? TLogoFileType::Source : TLogoFileType::Project;
    return true;
}

bool RunFileChooser(QWidget* parent, const TFileChooserSetup& setup, std::string& path)
{
    // The primitive's name is the fallback caption; its first letter is raised only if it is a
    // plain a to z.
    std::string caption = PrimitiveNameOfCode(CodeOf(TPrimitiveCode::FileP), 1);
    if (!caption.empty() && caption[0] >= 'a' && caption[0] <= 'z')
        caption[0] = char(caption[0] - 'a' + 'A');
    // With an empty default extension, a name typed without one stays as it is when the filter's
    // pattern gives none either.
    TOpenFileDialog dialog(parent, OpenTemplate, setup.Folder, setup.Filters, "");
    if (setup.Caption)
        caption = *setup.Caption;
    dialog.setWindowTitle(CodePageToQString(caption));
    if (ExecDialog(dialog) != IDOK)
        return false;
    path = dialog.ChosenPath();
    return true;
}

}  // namespace kestrando

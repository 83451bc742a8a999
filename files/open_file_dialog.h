#pragma once

// The one open-file dialog of the program: a name edit, the files of the current folder that
// match the chosen type, its ancestors and sub-folders. Dialogs that need more buttons give a
// template with the common numbers and handle their own commands.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "windows/logo_dialog.h"

namespace kestrando {

// The common controls.
inline constexpr int FileNameEdit = 1152;
inline constexpr int FileList = 1120;
inline constexpr int FolderList = 1121;
inline constexpr int FolderText = 1088;
inline constexpr int FileTypeList = 1136;
inline constexpr int DriveList = 1137;

// The controls every file dialog's template begins with, the labels included; typeLabel is the UI
// text above the type list. A template gives its own controls after them.
template <std::size_t N>
constexpr std::array<TControlTemplate, 9 + N> WithFileControls(const std::array<TControlTemplate, N>& own,
                                                               uint16_t typeLabel = 50)
{
    std::array<TControlTemplate, 9 + N> controls = {{
        {1090, ControlKind::Static, 48, 6, 6, 76, 9},
        {FileNameEdit, ControlKind::Edit, 0, 6, 16, 90, 12},
        {FileList, ControlKind::ListBox, 0, 6, 32, 90, 68},
        {1100, ControlKind::Static, 49, 102, 6, 50, 9},
        {FolderText, ControlKind::Static, 0, 102, 16, 100, 9},
        {FolderList, ControlKind::ListBox, 0, 102, 32, 100, 68},
        {1089, ControlKind::Static, typeLabel, 6, 104, 90, 9},
        {FileTypeList, ControlKind::ComboBox, 0, 6, 114, 90, 12},
        {DriveList, ControlKind::ComboBox, 0, 102, 114, 100, 12, CS_HIDDEN},
    }};
    for (std::size_t i = 0; i < N; ++i)
        controls[9 + i] = own[i];
    return controls;
}

struct TFileFilter {
    std::string Description;
    std::string Pattern;  // one wildcard pattern such as *.wav
};

class TOpenFileDialog : public TLogoDialog {
    Q_OBJECT
public:
    // folder: an internal name; defaultExtension without the point.
    TOpenFileDialog(QWidget* parent, const TDialogTemplate& dialogTemplate, std::string folder,
                    std::vector<TFileFilter> filters, std::string defaultExtension);

    void SetupWindow() override;
    // Help (132) asks for the topic, unless it is 0.
    void SetHelpTopic(uint16_t topic) { helpTopic_ = topic; }
    void Command(int id) override;
    // The name must be of a file that exists: a folder or a pattern in the edit is opened instead.
    bool CanClose() override;
    // The chosen file's full internal name, once CanClose agreed.
    const std::string& ChosenPath() const { return chosen_; }
    const std::string& Folder() const { return folder_; }
    // The name in the edit as a full name.
    std::string TypedPath() const;
    // The chosen type (from 0), and the extension of its pattern (without the point), or the
    // default extension when the pattern has "*" there.
    int SelectedType() const;
    std::string SelectedExtension() const;

private:
    void ShowFolder();
    void OpenFolder(const std::string& folder);
    std::string Resolved(std::string_view typed) const;
    std::string TypedText() const;

    std::string folder_;
    std::vector<TFileFilter> filters_;
    std::string defaultExtension_;
    std::string pattern_;
    std::string chosen_;
    uint16_t helpTopic_ = 0;
};

}  // namespace kestrando

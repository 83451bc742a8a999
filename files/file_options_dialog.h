#pragma once
// The parts options of the Logo file dialog, for opening or saving, and the information dialog
// of a project.

#include <string>

#include "files/file_dialog_options.h"
#include "windows/logo_dialog.h"

namespace kestrando {

inline constexpr int EverythingBox = 104;
inline constexpr int FirstPartBox = 105;
inline constexpr int FirstModeBox = 120;
inline constexpr int TitleEdit = 130;
inline constexpr int ShortTextEdit = 140;
inline constexpr int InfoName = 102;
inline constexpr int InfoFileLine = 103;
inline constexpr int InfoDescription = 101;

class TFileOptionsDialog : public TLogoDialog {
    Q_OBJECT
public:
    TFileOptionsDialog(QWidget* parent, TFileDialogOptions& options, bool save);
    void SetupWindow() override;
    // Help (132) asks for the topic of opening or saving.
    void Command(int id) override;
    // Writes the boxes and texts back into the record.
    bool CanClose() override;

private:
    void PartToggled();
    void EverythingToggled(bool checked);

    TFileDialogOptions& options_;
    bool save_;
};

// With read set the named project's texts are shown read-only; otherwise those of the project
// being saved, whose description may be edited.
class TFileInfoDialog : public TLogoDialog {
    Q_OBJECT
public:
    TFileInfoDialog(QWidget* parent, TFileDialogOptions& options, std::string name, bool read);
    void SetupWindow() override;
    bool CanClose() override;

private:
    TFileDialogOptions& options_;
    std::string name_;
    bool read_;
};

}  // namespace kestrando

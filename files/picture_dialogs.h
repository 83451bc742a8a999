#pragma once
// The picture open dialog, with a preview of the selected bitmap file or project page picture,
// and the picture save dialog.

#include <QImage>

#include <optional>
#include <string>

#include "files/open_file_dialog.h"

class QWidget;

namespace kestrando {

inline constexpr int PictureOk = 107;      // OK, or insert and run for a chooser
inline constexpr int PictureInsert = 113;  // insert, for a chooser
inline constexpr int PreviewBox = 122;
inline constexpr int PreviewArea = 121;

// The picture dialog's answer for a chosen path: a project (".lgp") as "#" + path, its page
// picture.
std::string PictureNameOfPath(const std::string& path);

// For a chooser: which of its buttons 107 (insert and run) and 113 (insert) may be used.
struct TChooserButtons {
    bool Run = false;
    bool Insert = false;
};

class TOpenPictureDialog : public TOpenFileDialog {
    Q_OBJECT
public:
    TOpenPictureDialog(QWidget* parent, const std::string& folder, std::optional<TChooserButtons> chooser = {});
    void SetupWindow() override;
    void Command(int id) override;
    // What the preview area shows: the selected picture scaled into it on white, or the window
    // colour without one.
    const QImage& Preview() const { return preview_; }

private:
    void ShowPreview();
    QImage preview_;
    std::optional<TChooserButtons> chooser_;
};

// The button that closed it, 107 (OK, insert and run) or 113 (insert), with name the chosen
// picture; else 2.
int RunOpenPictureDialog(QWidget* parent, std::string& name, const std::string& folder,
                         std::optional<TChooserButtons> chooser = {});
int RunSavePictureDialog(QWidget* parent, std::string& name, const std::string& folder,
                         std::optional<TChooserButtons> chooser = {});

}  // namespace kestrando

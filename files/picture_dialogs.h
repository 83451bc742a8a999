#pragma once
// The picture open dialog, with a preview of the selected bitmap file or project page picture,
// and the picture save dialog.

#include <QImage>

#include <string>

#include "files/open_file_dialog.h"

class QWidget;

namespace kestrando {

inline constexpr int PictureOk = 107;
inline constexpr int PreviewBox = 122;
inline constexpr int PreviewArea = 121;

// The picture dialog's answer for a chosen path: a project (".lgp") as "#" + path, its page
// picture.
std::string PictureNameOfPath(const std::string& path);

class TOpenPictureDialog : public TOpenFileDialog {
    Q_OBJECT
public:
    TOpenPictureDialog(QWidget* parent, const std::string& folder);
    void SetupWindow() override;
    void Command(int id) override;
    // What the preview area shows: the selected picture scaled into it on white, or the window
    // colour without one.
    const QImage& Preview() const { return preview_; }

private:
    void ShowPreview();
    QImage preview_;
};

// 107 (OK) with name the chosen picture, else 2.
int RunOpenPictureDialog(QWidget* parent, std::string& name, const std::string& folder);
int RunSavePictureDialog(QWidget* parent, std::string& name, const std::string& folder);

}  // namespace kestrando

#pragma once
// The Logo file dialog of the File menu: open an existing project or Logo source file, or save
// under a name whose extension follows the chosen type.

#include <cstdint>
#include <string>

#include "files/file_dialog_options.h"

class QWidget;

namespace kestrando {

enum class TLogoFileType : uint8_t { Project, Source, Any };

struct TLogoFileChoice {
    std::string Path;
    TLogoFileType Type = TLogoFileType::Project;
};

// Save as names: with the project type a ".lgo" name or one without extension becomes ".lgp"
// and any other is kept; with the source type the extension becomes ".lgo".
std::string SaveAsName(std::string name, TLogoFileType type);

inline constexpr int OptionsButton = 131;
inline constexpr int InformationButton = 130;

// True when the dialog ended with OK; the choice then holds the full internal name. With a parts
// record the dialog offers Options and Information (for opening only while the project type is
// chosen); a source type chosen returns the record of source files in its place.
// startType is the type chosen at first; Help asks for helpTopic, hidden when it is 0.
bool RunLogoFileDialog(QWidget* parent, bool save, const std::string& folder, TLogoFileChoice& choice,
                       TFileDialogOptions* options = nullptr, TLogoFileType startType = TLogoFileType::Project,
                       uint16_t helpTopic = 0);

struct TFileChooserSetup;

// The chooser of file?: a file of the setup's folder and types, under its caption or else the
// primitive's name; true with path the chosen file's full name.
bool RunFileChooser(QWidget* parent, const TFileChooserSetup& setup, std::string& path);

}  // namespace kestrando

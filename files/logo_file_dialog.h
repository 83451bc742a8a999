#pragma once
// The Logo file dialog of the File menu: open an existing project or Logo source file, or save
// under a name whose extension follows the chosen type.

#include <cstdint>
#include <string>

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

// True when the dialog ended with OK; the choice then holds the full internal name.
bool RunLogoFileDialog(QWidget* parent, bool save, const std::string& folder, TLogoFileChoice& choice);

}  // namespace kestrando

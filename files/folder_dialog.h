#pragma once
// The folder dialog of Set path: the folder list of the open-file dialog; OK takes the folder
// shown.

#include <string>

class QWidget;

namespace kestrando {

// True when OK chose a folder; folder (an internal name) starts the dialog and holds the result.
bool FolderDialog(QWidget* parent, std::string& folder);

}  // namespace kestrando

#pragma once
// The demonstration chooser: the projects of the demonstration folder by their short texts, and
// its sub-folders, which open in place.

#include <string>

class QWidget;

namespace kestrando {

inline constexpr int DemoList = 100;

// folder: the demonstration folder with a final "\". True when a project was chosen; folder then
// holds its path below the demonstration folder, without extension.
bool RunNewDemoDialog(QWidget* parent, std::string& folder);

}  // namespace kestrando

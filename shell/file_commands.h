#pragma once
// The File menu's project commands: New, Open, Save, Save as; the caption and the startup run.

namespace kestrando {

// The title of the project, else the program's name and the file's.
void UpdateCaption();
// Whether the current project comes from the demonstration folder.
bool IsDemoProject();
// After a load: runs the startup procedure as a typed line when run is set and it exists,
// otherwise returns to the prompt. False when run was asked and there is no startup procedure.
bool RunStartup(bool run);

void InstallFileCommands();

}  // namespace kestrando

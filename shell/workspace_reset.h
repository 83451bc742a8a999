#pragma once

#include <string>

namespace kestrando {

// The start-up file, loaded again by erall.
extern std::string IniFileName;

// Connects bye and erall to the windows and the rest of the program.
void InstallWorkspaceHooks();

}  // namespace kestrando

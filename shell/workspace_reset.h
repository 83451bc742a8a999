#pragma once

#include <string>

// The start-up file, loaded again by erall.
extern std::string IniFileName;

// Connects bye and erall to the windows and the rest of the program.
void InstallWorkspaceHooks();

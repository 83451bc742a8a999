#pragma once
// The page picture inside project files, through a temporary bitmap file, and the window side
// of a project's settings.

namespace kestrando {

void InstallProjectPageHooks();

}  // namespace kestrando

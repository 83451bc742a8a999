#pragma once
// The page picture inside project files, through a temporary bitmap file.

namespace kestrando {

void InstallProjectPageHooks();

}  // namespace kestrando

#pragma once
// dir, erasefile and file?: listings of the project folder and Logo source files by name.

namespace kestrando {

void InstallDirectoryPrimitives();

}  // namespace kestrando

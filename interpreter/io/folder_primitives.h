#pragma once
// setpath (39), path (40), loadpath (46), the German-only folder setters
// (47 to 50) and the screen folder setter (68).

namespace kestrando {

// Registers their handlers with the file dispatcher.
void InstallFolderPrimitives();

}  // namespace kestrando

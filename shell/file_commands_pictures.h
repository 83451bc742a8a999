#pragma once
// The File menu's picture commands: Load picture, Save picture, Copy picture, Paste picture.

namespace kestrando {

void InstallPictureFileCommands();

}  // namespace kestrando

#pragma once
// The pictures inside project files named by "#" names: "#", up to four digits n and a project
// file (empty: the project named last). n 0 is the page picture, n above 0 numbered picture n.

#include <string_view>

#include "platform/draw_types.h"

namespace kestrando {

// 1 with a bitmap read, or (whole page, the page picture, none in the file) with the project's
// background and page size applied and no bitmap; 2 when the picture's bitmap cannot be read;
// 0 for no file, no such picture or damage.
int ReadProjectPicture(std::string_view name, bool wholePage, THandle& bitmap);

// Stores the bitmap as that picture of an existing project; a numbered picture may be one past
// the last. False, and the file unchanged, otherwise.
bool WriteProjectPicture(std::string_view name, THandle bitmap);

void InstallProjectPictureHooks();

}  // namespace kestrando

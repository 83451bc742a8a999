#pragma once
// What the project files provide for picture names that begin with "#", installed by them.

#include <string_view>

#include "platform/draw_types.h"

namespace kestrando {

struct TProjectPictureHooks {
    // Stores the bitmap as the project picture of name; true when written.
    bool (*WriteProjectPicture)(std::string_view name, THandle bitmap) = nullptr;
    // Reads the project picture of name into bitmap (0 when there is none): 0 nothing found,
    // 1 a bitmap read or (whole page, page picture, none in the file) the page settings
    // applied, 2 the picture found but its bitmap unreadable.
    int (*ReadProjectPicture)(std::string_view name, bool wholePage, THandle& bitmap) = nullptr;
};
extern TProjectPictureHooks ProjectPictureHooks;

// A "#" name stands for a picture inside a project.
inline bool IsProjectPictureName(std::string_view name) { return !name.empty() && name.front() == '#'; }

}  // namespace kestrando

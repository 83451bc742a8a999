#pragma once

// The page as a bitmap file: saved whole or in part, loaded whole or onto
// a rectangle of it.

#include <string>

#include "graphics/sprite_compositor.h"
#include "interpreter/base/heap_value.h"
#include "platform/logo_colours.h"

namespace kestrando {

// Saves the whole picture under a picture file name (the clipboard for its
// pseudo name); error 794 with the name when it cannot be written, the old
// file then kept.
void SavePictureFile(TValue name);
// The rectangle of the picture as a bitmap file; false when nothing was
// written, error 9 when no bitmap could be made.
bool SaveScreenRect(const TPictureRect& rect, const std::string& name);
// A bitmap file onto the rectangle (its size cutting the bitmap), or as the
// whole picture without one; a mono bitmap draws in colour. False when it
// cannot be read, or as a whole picture is larger than a page may be.
bool LoadScreenPicture(const TPictureRect* rect, const std::string& name, TColourValue colour);

// The name as loadscreen and savescreen take it: a non-empty word,
// completed as a picture file name unless it is the clipboard's.
bool PictureFileName(TValue name, std::string& completed);

}  // namespace kestrando

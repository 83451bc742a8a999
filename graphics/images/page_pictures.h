#pragma once

// Bitmap files and project pictures on the graphics page: saving a rectangle
// of the page, loading a bitmap at a point or as the whole page, and the page
// picture of a project section.

#include <string_view>

#include "graphics/project_picture_hooks.h"
#include "platform/codec/byte_streams.h"
#include "platform/draw_types.h"

namespace kestrando {

// The largest side of a page loaded as a whole.
constexpr int MaxPageSide = 2048;

// Saves the rectangle between the two corners (inclusive picture pixels) as
// a bitmap file replacing the old one, or as a project picture; error 9 when
// the rectangle cannot be copied. True when something was written.
bool SaveScreenRect(TPoint corner1, TPoint corner2, std::string_view name);

// A project's page-picture section at the reader's position becomes the
// page; a failed read gives a fresh cleared page. True when a bitmap was read.
bool ReadPictureFromFile(TByteReader& file);

// At a point: the bitmap, cut to width x height and by a negative x or y,
// drawn at (x, y) (a mono bitmap in colour). As the whole page: the bitmap
// becomes the page; an unreadable file or one with a side over 2048 keeps
// the page. True when a bitmap was read.
bool LoadScreenPicture(int x, int y, int width, int height, std::string_view name, TColourValue colour, bool atPoint);

}  // namespace kestrando

#pragma once

// The program's bitmaps by name, drawn in code: the speed-bar pictures (each in its normal,
// pressed "_S" and disabled "_D" form, 52 x 39), the about box's pictures, the drag
// cursor's picture and mask ("DRAG_C1", "DRAG_C2").

#include <QImage>

#include <string_view>

namespace kestrando {

// A null image when there is no bitmap of that name (case ignored).
QImage LoadBitmapResource(std::string_view name);
// Takes a bitmap out of the registry, or puts it back (tests).
void RemoveBitmapResource(std::string_view name);
void RestoreBitmapResource(std::string_view name);

}  // namespace kestrando

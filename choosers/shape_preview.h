#pragma once

// The turtle maker's picture of the chosen shape.

#include <QImage>

#include <string_view>

#include "interpreter/base/heap_value.h"

namespace kestrando {

// A black frame around white, and in it the first phase of the shape: a variable's image for
// ":" and a name, a file's for another text, else the image (nil: none). A picture larger than
// 64 pixels is shrunk to 64, a box turtle's is cut to 64 x 64 instead.
QImage ShapePreviewImage(QSize size, std::string_view shapeText, TValue image, bool isBox);

}  // namespace kestrando

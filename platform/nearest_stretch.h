#pragma once

// The nearest-neighbour stretch of the scaled previews: image cells, the turtle maker's shape
// and the button panel's pictures.

#include <QImage>

namespace kestrando {

// The largest side of a picture's preview in the choosers, the maker and the button dialog.
constexpr int PreviewSide = 64;

// When the larger side exceeds limit, both sides shrink in proportion (integer division) so
// that it becomes limit; otherwise they stay.
void FitPreviewSize(int& width, int& height, int limit);

// The source drawn into width x height pixels of its own format (mono pictures stay mono),
// each target pixel taking the source pixel it falls on; a null image for an empty size.
QImage StretchNearest(const QImage& source, int width, int height);

}  // namespace kestrando

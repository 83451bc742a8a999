#pragma once
// The previews of a button picture in the properties dialog.

#include <QImage>

#include "interpreter/base/heap_value.h"

namespace kestrando {

// The area of a preview control: grey inside a one-pixel black border, the phase centred,
// stretched to at most 64 pixels on its larger side.
void DrawPhaseCentred(QImage& area, TValue image, unsigned phase);

}  // namespace kestrando

#pragma once

// Primitive resetpalette (240) and the palette reset of picture loads.

namespace kestrando {

// The graphics window's pen back to Logo colour 0 and its background to the
// picture's background colour.
void resetpalette(bool repaint);

}  // namespace kestrando

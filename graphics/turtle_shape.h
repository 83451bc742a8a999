#pragma once

// Shapes of turtles: images (arrays of image phases), the shared empty image
// and the built-in turtle shape.

#include <QImage>

#include <cstdint>
#include <vector>

#include "interpreter/base/heap_value.h"

namespace kestrando {

// The shared empty image, made and protected by MakeEmptyImage.
extern TValue EmptyImage;
void MakeEmptyImage();

// Deletes the bitmaps of every phase of an image that the caller alone owns,
// zeroes their handles and makes the array the empty array.
void DeleteArrayImages(TValue array);

// The number of phases of an image; 0 for nil and for other values.
unsigned PhaseCount(TValue image);
// Phase n (from 1) of an image.
TValue PhaseOf(TValue image, unsigned n);
// A new image of n phases without bitmaps.
TValue MakeEmptyPhases(unsigned n);

// The colour bitmap and the mask of a phase; null images when it has none.
QImage* PhaseColourImage(TValue phase);
QImage* PhaseMaskImage(TValue phase);

constexpr unsigned BuiltinPhases = 24;
constexpr int BuiltinShapeSize = 19;

// Phase k (from 1) of the built-in shape, drawn for the heading 15 (k - 1)
// degrees: the colour pixels (black where transparent) and the mask (white
// where transparent, black where the shape shows).
void DrawBuiltinPhase(unsigned k, QImage& colour, QImage& mask);

// The built-in shape as image-file bytes: short entries of 4-bit colour
// bitmaps and 1-bit masks, the hot spot at the tail; empty when a write
// fails.
std::vector<uint8_t> BuiltinShapeFile();

// The built-in shape read from BuiltinShapeFile as the template turtle's Shape. When a bitmap cannot be
// made, the template keeps the shape it had; no error stays pending.
void LoadBuiltinShape();

}  // namespace kestrando

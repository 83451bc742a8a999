#pragma once

// The mapping between world coordinates (origin at the picture centre, x to
// the right, y up) and picture pixels, the world's edges and the folding of
// wrapping turtles into them.

#include <cstdint>

#include "interpreter/base/heap_value.h"
#include "platform/draw_types.h"

namespace kestrando {

struct TPixelPoint {
    int X = 0;
    int Y = 0;
};

// The picture point of the world origin.
extern TPixelPoint PageOrigin;
// Left 0, top 0, right width - 1, bottom height - 1 (inclusive).
struct TDrawingArea {
    int Left = 0;
    int Top = 0;
    int Right = -1;
    int Bottom = -1;
};
extern TDrawingArea DrawingArea;

// In world units; Width and Height are one less than the picture's size.
struct TWorldExtents {
    long double Left = 0;
    long double Right = 0;
    long double Bottom = 0;
    long double Top = 0;
    long double NegativeWidth = 0;
    long double Width = 0;
    long double NegativeHeight = 0;
    long double Height = 0;
};
extern TWorldExtents WorldExtents;

// Set when the picture size changed; the world is measured at the next use.
extern bool WorldChanged;

// DrawingArea and PageOrigin from the picture size.
void ComputeWorldExtents();
// WorldExtents from them; turtles whose clip region was made go back to
// window mode 1.
void ComputeWorldReals();
// Both of the above.
void MeasureWorld();
// When WorldChanged: measure, fold every turtle, place every sprite again.
void UpdateWorldIfResized();
// In one scene update: erase every sprite, measure, fold, place.
void RedrawAllTurtles();

// Nearest integer, a half to the even neighbour, clamped to the 64-bit range.
int64_t RoundToPixel(long double x);
// Picture pixel of a world coordinate, clamped to the 64-bit range.
int64_t PictureX(long double x);
int64_t PictureY(long double y);

// The edges a wrapping turtle stays within.
struct TLimits {
    long double XMin = 0;
    long double XMax = 0;
    long double YMin = 0;
    long double YMax = 0;
};
TLimits TurtleLimits(TValue turtle, bool folding);

// x brought into min..max by shifts of max - min, as repeated crossings of
// the edges would: from above into (min, max], from below into [min, max).
long double FoldCoordinate(long double x, long double min, long double max);

// The picture rectangle of a turtle's window rectangle, right and bottom
// exclusive.
TRect WindowRectPixels(TValue turtle);

// Folds a wrapping turtle's position into its limits; no drawing.
void WrapIntoWorld(TValue turtle);

}  // namespace kestrando

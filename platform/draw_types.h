#pragma once

// Values of the raster layer: rectangles, pens, brushes, mixes.

#include <array>
#include <cstdint>

#include "platform/logo_colours.h"

namespace kestrando {

// A graphics object: bitmap, pen, brush, font, palette, cursor, icon or
// drawing context. 0 is none.
using THandle = uint16_t;

struct TPoint {
    int X = 0;
    int Y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

// Right and bottom are exclusive.
struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    bool Contains(int x, int y) const { return x >= Left && x < Right && y >= Top && y < Bottom; }
    TRect Intersected(const TRect& o) const;
    TRect Shifted(int dx, int dy) const { return {Left + dx, Top + dy, Right + dx, Bottom + dy}; }
    friend bool operator==(const TRect&, const TRect&) = default;
};

// Numbered as the system's pen styles.
enum class TPenStyle : uint8_t {
    Solid = 0,
    Dash = 1,
    Dot = 2,
    DashDot = 3,
    DashDotDot = 4,
    Null = 5,
    InsideFrame = 6,
};

struct TPen {
    TPenStyle Style = TPenStyle::Solid;
    int Width = 1;
    TColourValue Colour = 0;
};

// Numbered as the system's hatch styles.
enum class THatchStyle : uint8_t {
    Horizontal = 0,
    Vertical = 1,
    FDiagonal = 2,  // falling to the right
    BDiagonal = 3,  // rising to the right
    Cross = 4,
    DiagCross = 5,
};

enum class TBrushKind : uint8_t { Null, Solid, Hatch };

struct TBrush {
    TBrushKind Kind = TBrushKind::Solid;
    TColourValue Colour = Rgb(255, 255, 255);
    THatchStyle Hatch = THatchStyle::Horizontal;
};

// How pens and brushes combine with the pixels they cover.
enum class TMix : uint8_t { Copy, Xor };

// Whether text backgrounds, hatch gaps and pen-style gaps are painted in the
// background colour.
enum class TBackgroundMode : uint8_t { Transparent, Opaque };

// Border: fill up to pixels of the given colour; Surface: fill the pixels of
// the given colour connected to the start.
enum class TFloodMode : uint8_t { Border, Surface };

// Source combinations of a blit: copy, AND, OR, exclusive-or.
enum class TBlitOp : uint8_t { Copy, And, Or, Xor };

// Colour of GetPixel outside the drawable area.
constexpr TColourValue InvalidColour = 0xFFFFFFFF;

// Row y of a hatch: bit 7 - x set where the hatch line passes, x and y taken
// modulo 8 in picture coordinates.
extern const std::array<std::array<uint8_t, 8>, 6> HatchPatterns;

inline bool HatchBit(THatchStyle style, int x, int y)
{
    return HatchPatterns[size_t(style)][size_t(y & 7)] & (0x80u >> (x & 7));
}

}  // namespace kestrando

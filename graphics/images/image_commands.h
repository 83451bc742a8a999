#pragma once

// The primitive image: joining images, or the postfix command language that
// builds and edits image phases on an operand stack.

#include <cstdint>
#include <string>

#include "interpreter/base/heap_value.h"
#include "platform/draw_types.h"

namespace kestrando {

enum class TImageColourKind : uint8_t { Transparent = 0, Inverting = 1, Logo = 2, Rgb = 3 };

struct TImageColour {
    TImageColourKind Kind = TImageColourKind::Transparent;
    TColourValue Rgb = 0;  // Logo colours as their table colour

    // Transparent draws black and inverting white, both with the none flag.
    TColourValue Colour() const
    {
        return Kind == TImageColourKind::Transparent ? 0 : Kind == TImageColourKind::Inverting ? 0xFFFFFF : Rgb;
    }
    bool None() const { return Kind == TImageColourKind::Transparent || Kind == TImageColourKind::Inverting; }
    bool Transparent() const { return Kind == TImageColourKind::Transparent; }
    friend bool operator==(const TImageColour& a, const TImageColour& b)
    {
        return a.Colour() == b.Colour() && a.None() == b.None();
    }
};

TImageColour LogoImageColour(uint8_t n);

// The settings the commands keep from one image call to the next.
struct TImageCommandState {
    TImageColour Left = LogoImageColour(0);
    TImageColour Right;
    bool Raster = true;
    bool TransparentPut = true;
    std::string Face;  // empty: the proportional system font
    int Size = 12;
    int Weight = 600;
    bool Italic = false;
    int PenWidth = 1;
    int BevelWidth = 2;
    bool DiagonalFill = false;
};

extern TImageCommandState ImageCommandState;

// The defaults; at start and in the reset of erall.
void ResetImageCommandState();

// The core handler of image (code 98).
TValue ImagePrimitive(uint16_t code, uint8_t count);

// True when the mono mask has no white pixel in its width x height area.
bool MaskIsOpaque(THandle mask, int width, int height);

}  // namespace kestrando

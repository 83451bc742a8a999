#pragma once

#include <cstddef>
#include <cstdint>

#include "interpreter/base/heap_value.h"

#pragma pack(push, 1)

namespace kestrando {

// The 6-byte real of turtle records and project files: byte 0 the exponent
// biased by 129 (0 means 0), bytes 1-5 the fraction with an implied leading 1,
// the sign in the top bit of byte 5.
struct Real6 {
    uint8_t Bytes[6];
};

// A length byte followed by room for N characters.
template <size_t N> struct TCountedText {
    uint8_t Length;
    char Chars[N];
};

// The turtle record (tag 8). Project files hold it byte for byte.
struct TTurtle {
    uint8_t Tag;
    TValue Next;
    TValue Shape;
    TValue TintCache;
    TValue NextTold;
    int16_t SpriteRect[4];
    TCountedText<16> Name;
    Real6 HomeX;
    Real6 HomeY;
    Real6 HomeHeading;
    Real6 PosX;
    Real6 PosY;
    Real6 Heading;
    uint8_t Phase;
    uint8_t PenState;
    uint8_t PenColour;
    uint8_t ModeFlags;
    uint8_t Patterns;
    uint32_t GroupMask;
    uint8_t Shown;
    uint8_t PhaseFixed;
    TCountedText<32> LabelFace;
    int16_t LabelSize;
    int16_t LabelWeight;
    int16_t LabelItalic;
    int16_t PenWidth;
    uint8_t PenRgb[3];
    uint8_t FillColour;
    uint8_t FillRgb[3];
    uint8_t FillMode;
    uint8_t LabelFlags;
    uint8_t WindowMode;
    int16_t WindowRect[4];
    uint8_t Reserved[8];
    uint8_t BoxKind;
    uint8_t BoxColumns;
    uint8_t BoxRows;
    uint8_t BoxBackground;
    int16_t BoxOffset;
    int8_t BoxMargin;
    int16_t SliderMin;
    int16_t SliderMax;
    uint16_t ClipRegion;
    uint8_t BoxSize[2];
    int16_t KnobOffsets[2];
    uint8_t LabelCharset;
};

#pragma pack(pop)

static_assert(sizeof(Real6) == 6);
static_assert(sizeof(TCountedText<16>) == 17);
static_assert(sizeof(TCountedText<32>) == 33);
static_assert(offsetof(TTurtle, Name) == 25);
static_assert(offsetof(TTurtle, Phase) == 78);
static_assert(offsetof(TTurtle, LabelFace) == 89);
static_assert(offsetof(TTurtle, WindowRect) == 140);
static_assert(offsetof(TTurtle, BoxKind) == 156);
static_assert(sizeof(TTurtle) == 176);

}  // namespace kestrando

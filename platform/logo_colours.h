#pragma once

// The 16 Logo colours and the 32-bit colour value passed to every drawing
// operation. Free of Qt, so any library may include it.

#include <cstdint>
#include <optional>

namespace kestrando {

// A colour reference: top byte 0 holds red in the low byte, then green, then
// blue; 0x01000000 + n names Logo colour n (the palette-index form).
using TColourValue = uint32_t;

#pragma pack(push, 1)
struct TPaletteEntry {
    uint8_t Red;
    uint8_t Green;
    uint8_t Blue;
    uint8_t Flags;
};

// A logical-palette record of the 16 Logo colours.
struct TLogoColourTable {
    uint16_t Version;
    uint16_t Count;
    TPaletteEntry Entries[16];
};
#pragma pack(pop)

static_assert(sizeof(TLogoColourTable) == 68);

inline constexpr TLogoColourTable LogoColourTable = {
    0x0300,
    16,
    {
        {0, 0, 0, 0},
        {0, 0, 191, 0},
        {0, 191, 0, 0},
        {0, 191, 191, 0},
        {191, 0, 0, 0},
        {191, 0, 191, 0},
        {191, 191, 0, 0},
        {192, 192, 192, 0},
        {128, 128, 128, 0},
        {0, 0, 255, 0},
        {0, 255, 0, 0},
        {0, 255, 255, 0},
        {255, 0, 0, 0},
        {255, 0, 255, 0},
        {255, 255, 0, 0},
        {255, 255, 255, 0},
    },
};

constexpr TColourValue Rgb(uint8_t red, uint8_t green, uint8_t blue)
{
    return TColourValue(red) | TColourValue(green) << 8 | TColourValue(blue) << 16;
}

constexpr uint8_t RedOf(TColourValue c) { return uint8_t(c); }
constexpr uint8_t GreenOf(TColourValue c) { return uint8_t(c >> 8); }
constexpr uint8_t BlueOf(TColourValue c) { return uint8_t(c >> 16); }

constexpr TColourValue PaletteIndexColour(uint16_t number) { return 0x01000000u | number; }

// A top byte whose low nibble is 1 marks the palette-index form.
constexpr bool IsPaletteIndex(TColourValue c) { return ((c >> 24) & 0x0F) == 1; }

// Entry n of the table; numbers above 15 give black.
constexpr TColourValue LogoColourOfIndex(uint16_t number)
{
    if (number > 15)
        return 0;
    const TPaletteEntry& e = LogoColourTable.Entries[number];
    return Rgb(e.Red, e.Green, e.Blue);
}

constexpr TColourValue LogoColour(uint8_t number) { return LogoColourOfIndex(number); }

// The first Logo colour equal to rgb, if any.
constexpr std::optional<uint8_t> LookupLogoColour(TColourValue rgb)
{
    for (uint8_t n = 0; n < 16; ++n)
        if (LogoColourOfIndex(n) == (rgb & 0xFFFFFF))
            return n;
    return std::nullopt;
}

// The RGB of a colour value: RGB stays; a palette index is its Logo colour.
constexpr TColourValue ColourToRgb(TColourValue c)
{
    return IsPaletteIndex(c) ? LogoColourOfIndex(uint16_t(c)) : (c & 0xFFFFFF);
}

}  // namespace kestrando

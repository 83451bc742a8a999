/*
 * Checks how colour values resolve to RGB and how an RGB value is traced back to its number in the
 * table of 16.
 */
#include <gtest/gtest.h>

#include "platform/logo_colours.h"

namespace kestrando {

namespace {

TEST(LogoColours, ValuesTurnIntoTheirRgb)
{
    struct ColourCase {
        TColourValue value;
        TColourValue rgb;
    };
    // Index 16 wraps round to entry 0. In 0x11000009 the low byte picks entry 9, while 0x02123456
    // just loses its top byte.
    const ColourCase cases[] = {
        {PaletteIndexColour(0), Rgb(0, 0, 0)},       {PaletteIndexColour(4), Rgb(191, 0, 0)},
        {PaletteIndexColour(7), Rgb(192, 192, 192)}, {PaletteIndexColour(15), Rgb(255, 255, 255)},
        {PaletteIndexColour(16), Rgb(0, 0, 0)},      {0x11000009, Rgb(0, 0, 255)},
        {Rgb(12, 34, 56), Rgb(12, 34, 56)},          {0x02123456, 0x123456},
    };
    for (const ColourCase& c : cases)
        EXPECT_EQ(ColourToRgb(c.value), c.rgb) << std::hex << c.value;
}

TEST(LogoColours, LookupFindsOnlyExactEntries)
{
    EXPECT_EQ(LookupLogoColour(Rgb(192, 192, 192)), 7);
    EXPECT_EQ(LookupLogoColour(Rgb(191, 191, 191)), std::nullopt);
    EXPECT_EQ(LookupLogoColour(Rgb(255, 255, 0)), 14);
    // This also proves that no two entries share an RGB value, as the later one would then return
    // the earlier number.
    for (uint8_t n = 0; n < 16; ++n)
        EXPECT_EQ(LookupLogoColour(LogoColour(n)), n);
    EXPECT_EQ(LogoColourTable.Version, 0x0300);
    EXPECT_EQ(LogoColourTable.Count, 16);
}

}  // namespace

}  // namespace kestrando

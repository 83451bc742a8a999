#pragma once

// Fonts of the raster layer: Qt fonts without antialiasing at 96 dpi,
// measured and rendered into glyph masks.

#include <QFont>
#include <QImage>

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/draw_types.h"

namespace kestrando {

constexpr uint8_t AnsiCharset = 0;
constexpr uint8_t DefaultCharset = 1;

// The arguments of a font request, in the system's order. A negative height
// is the character height in pixels, a positive one the cell height, 0 the
// default; escapement is in tenths of a degree, counter-clockwise.
struct TLogFont {
    int Height = 0;
    int Width = 0;
    int Escapement = 0;
    int Orientation = 0;
    int Weight = 400;
    uint8_t Italic = 0;
    uint8_t Underline = 0;
    uint8_t StrikeOut = 0;
    uint8_t CharSet = DefaultCharset;
    uint8_t OutPrecision = 0;
    uint8_t ClipPrecision = 0;
    uint8_t Quality = 0;
    uint8_t PitchAndFamily = 0;
    std::string FaceName;  // code-page text; empty for the system face
};

struct TTextMetrics {
    int Height = 0;  // ascent + descent
    int Ascent = 0;
    int Descent = 0;
    int InternalLeading = 0;
    int ExternalLeading = 0;
    int AveCharWidth = 0;
    int MaxCharWidth = 0;
};

struct TTextExtent {
    int Width = 0;
    int Height = 0;
};

// The character set a request is granted; the fonts unit installs it. Unset: ANSI.
extern uint8_t (*GrantFontCharSet)(const TLogFont& request);

class TFont {
public:
    explicit TFont(const TLogFont& request);

    // The proportional system font and the fixed system font.
    static TFont System();
    static TFont SystemFixed();

    const TLogFont& Request() const { return FRequest; }
    // The character set the font supplies, decided when it is made.
    uint8_t CharSet() const { return FCharSet; }
    const QFont& Face() const { return FFace; }
    const TTextMetrics& Metrics() const { return FMetrics; }
    TTextExtent Extent(std::string_view text) const;

    // The glyphs of text as a mask covering the device rectangle area (255
    // where a glyph pixel lies), the reference point at (x, y): the top left
    // of the text cell, or the left end of the baseline with baseline set,
    // the text running at the font's escapement.
    QImage RenderMask(std::string_view text, int x, int y, bool baseline, const TRect& area) const;

private:
    TFont(const QFont& face, const TLogFont& request);
    void Measure();

    QFont FFace;
    TLogFont FRequest;
    TTextMetrics FMetrics;
    uint8_t FCharSet = AnsiCharset;
};

}  // namespace kestrando

#pragma once

// The program's two fonts, the character set given to every font it makes, and the lookup of
// faces by name and character set.

#include <QFont>

#include <cstdint>
#include <string>

#include "platform/draw_types.h"
#include "windows/font_catalog.h"

namespace kestrando {

// The newer window look; this system always has it.
inline constexpr uint8_t NewWindowsLook = 1;

// Proportional font of default captions and box fonts; the stock system font at first.
extern THandle SystemFont;
// Fixed-pitch font of the text window, editors, boxes and task windows.
extern THandle FixedFont;
// The character set passed to every font the program makes.
extern uint8_t FontCharSet;

// The face of FixedFont; the stock fixed font's before InitFonts.
QFont FixedFontFace();

// The unit start-up, after the options have their start values (it sets ttcharset and
// tryaltfonts).
void InitFonts();

// Whether a family of that face (case ignored) exists in the character set; DEFAULT_CHARSET
// takes the family's own.
bool FindFontFace(const std::string& face, uint8_t& charSet);
// A face to use for the name and character set; may change both (the regional " CE" or " CYR"
// name, or DEFAULT_CHARSET when nothing fits).
bool ResolveFontFace(std::string& face, uint8_t& charSet);
bool CharsetHasFaces(uint8_t charSet);
uint8_t FontCharset(THandle font);
// result := a copy of font in the character set, answering true, or the font itself.
bool CopyFontWithCharset(THandle& result, THandle font, uint8_t charSet);
// At 96 pixels a logical inch.
int PointsToPixels(int points);
// The average character width and the height (with its external leading, or less its
// internal leading).
TPoint GetFontCellSize(THandle font, bool withLeading);

}  // namespace kestrando

/*
 * Range checks for records copied byte for byte from a project file, run so that damaged values
 * are caught before they reach a live turtle or the settings.
 */
#include "files/project/project_format.h"

#include "interpreter/workspace/logo_options.h"

namespace kestrando {

namespace {

bool LogoColourValid(uint8_t colour) { return colour <= 15 || colour == 255; }

}  // namespace

bool TurtleRecordValid(const TTurtle& t)
{
    return t.Name.Length >= 1 && t.Name.Length <= sizeof t.Name.Chars &&
           t.LabelFace.Length <= sizeof t.LabelFace.Chars && t.PenState <= 3 && LogoColourValid(t.PenColour) &&
           LogoColourValid(t.FillColour);
}

bool TurtleExtensionValid(const TTurtle& t)
{
    // Just the low four bits of BoxKind are limited: 0x16 passes as 6, 0x17 fails as 7.
    return t.WindowMode <= 2 && (t.BoxKind & 0x0F) <= 6 && t.SliderMin <= t.SliderMax;
}

bool ProjectSettingsValid(const TProjectSettings& s)
{
    return s.Centred <= 1 && s.Scrollable <= 1 && s.Layout >= 1 && s.Layout <= 3 && s.IgnoreCase <= 1 &&
           s.RealDecimals <= 20 && s.Prompt.Length <= 16 && s.Background <= 15 && s.SpeedBarHidden <= 1 &&
           (s.DecimalSeparator == 0 || !IsReservedSeparator(s.DecimalSeparator));
}

}  // namespace kestrando

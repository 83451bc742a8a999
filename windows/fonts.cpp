/*
 * Creates the two program fonts and matches face names and character sets against the installed
 * catalog. InitFonts puts GrantedCharSet in place before it makes the fonts and must run before
 * the handles are used; FixedFontFace alone has a substitute until then. Face lookups go through
 * FindFamily, and ResolveFontFace widens a failed search step by step: exact set, regional name,
 * then the family's own set.
 */
#include "windows/fonts.h"

#include <QString>

#include <algorithm>
#include <string_view>

#include "interpreter/workspace/logo_options.h"
#include "platform/code_page.h"
#include "platform/graphics_objects.h"

namespace kestrando {

namespace {

constexpr size_t FaceNameLength = 33;

THandle StockFont(const TFont& font) { return GraphicsObjects().CreateFont(font); }

bool SameFace(std::string_view a, std::string_view b)
{
    // Compared as Unicode so that case folding also covers the accented letters of the code page.
    return CodePageToQString(a).compare(CodePageToQString(b), Qt::CaseInsensitive) == 0;
}

const std::string* FindFamily(std::string_view face)
{
    const std::vector<std::string>& families = InstalledFonts().Families();
    const auto found = std::find_if(families.begin(), families.end(),
                                    [face](const std::string& family) { return SameFace(family, face); });
    // Points into the catalog's own vector, so it holds only until SetFontCatalog replaces the
    // catalog.
    return found == families.end() ? nullptr : &*found;
}

bool Offers(const std::vector<uint8_t>& sets, uint8_t charSet)
{
    return std::find(sets.begin(), sets.end(), charSet) != sets.end();
}

// The character set a font request gets: the one asked for when its face offers it, else the
// face's own; the system face offers every set some family has.
uint8_t GrantedCharSet(const TLogFont& request)
{
    const std::string* family = request.FaceName.empty() ? nullptr : FindFamily(request.FaceName);
    // No face, or one not installed, counts as the system face: 204 stays 204 if some family has
    // it and otherwise becomes 0, as does DEFAULT_CHARSET.
    if (!family)
        return request.CharSet == DEFAULT_CHARSET || !CharsetHasFaces(request.CharSet) ? ANSI_CHARSET : request.CharSet;
    const std::vector<uint8_t> sets = InstalledFonts().CharSets(*family);
    return Offers(sets, request.CharSet) ? request.CharSet : sets.front();
}

std::string_view RegionalSuffix(uint8_t charSet) { return charSet == EASTEUROPE_CHARSET ? " CE" : " CYR"; }

std::string UpperCase(std::string_view text) { return QStringToCodePage(CodePageToQString(text).toUpper()); }

}  // namespace

THandle SystemFont = 0;
THandle FixedFont = 0;
uint8_t FontCharSet = 0;

QFont FixedFontFace()
{
    const TFont* font = GraphicsObjects().Font(FixedFont);
    return font ? font->Face() : TFont::SystemFixed().Face();
}

void InitFonts()
{
    GrantFontCharSet = GrantedCharSet;
    if (NewWindowsLook)
        TryAltFonts = 0;
    SystemFont = StockFont(TFont::System());
    FixedFont = StockFont(TFont::SystemFixed());
    if (CharsetHasFaces(ANSI_CHARSET)) {
        FontCharSet = ANSI_CHARSET;
        TrueTypeCharSet = ANSI_CHARSET;
        if (NewWindowsLook) {
            // Source and result may be the same variable because the handle to copy is passed by
            // value.
            CopyFontWithCharset(SystemFont, SystemFont, ANSI_CHARSET);
            CopyFontWithCharset(FixedFont, FixedFont, ANSI_CHARSET);
        }
    } else {
        FontCharSet = DEFAULT_CHARSET;
    }
}

bool FindFontFace(const std::string& face, uint8_t& charSet)
{
    const std::string* family = FindFamily(std::string_view(face).substr(0, FaceNameLength));
    if (!family)
        return false;
    const std::vector<uint8_t> sets = InstalledFonts().CharSets(*family);
    if (charSet == DEFAULT_CHARSET) {
        charSet = sets.front();
        return true;
    }
    return Offers(sets, charSet);
}

bool ResolveFontFace(std::string& face, uint8_t& charSet)
{
    if (FindFontFace(face, charSet))
        return true;
    if (TryAltFonts && (charSet == EASTEUROPE_CHARSET || charSet == RUSSIAN_CHARSET)) {
        const std::string_view suffix = RegionalSuffix(charSet);
        std::string variant = face;
        // "Arial" in set 238 is retried as "Arial CE", and "Arial CE" as "Arial"; the size test
        // stops a name that is only the suffix from becoming empty.
        if (face.size() > suffix.size() && UpperCase(face).ends_with(suffix))
            variant.resize(face.size() - suffix.size());
        else
            variant += suffix;
        if (FindFontFace(variant, charSet)) {
            face = variant;
            return true;
        }
    }
    // Last resort: the family's own set replaces the one asked for. If the face is missing too,
    // the answer is false and charSet stays DEFAULT_CHARSET.
    charSet = DEFAULT_CHARSET;
    return FindFontFace(face, charSet);
}

bool CharsetHasFaces(uint8_t charSet)
{
    const std::vector<std::string>& families = InstalledFonts().Families();
    return std::any_of(families.begin(), families.end(), [charSet](const std::string& family) {
        // FindFontFace may overwrite its argument, so each family gets a fresh copy.
        uint8_t wanted = charSet;
        return FindFontFace(family, wanted);
    });
}

uint8_t FontCharset(THandle font)
{
    const TFont* made = GraphicsObjects().Font(font);
    return made ? made->CharSet() : ANSI_CHARSET;
}

bool CopyFontWithCharset(THandle& result, THandle font, uint8_t charSet)
{
    const TFont* original = GraphicsObjects().Font(font);
    // Set first, so that every false return below hands back the original handle.
    result = font;
    if (!original || charSet == DEFAULT_CHARSET || charSet == FontCharset(font))
        return false;
    TLogFont request = original->Request();
    request.CharSet = charSet;
    // GrantedCharSet treats an empty face name as the system face, which is granted any set some
    // family has.
    request.FaceName.clear();
    const TFont copy(request);
    if (copy.CharSet() != charSet)
        return false;
    const THandle made = GraphicsObjects().CreateFont(copy);
    if (made == 0)
        return false;
    result = made;
    return true;
}

// Works in 64 bits since points * 96 can overflow int; the division truncates toward zero, so 10
// points give 960 / 72 = 13.
int PointsToPixels(int points) { return int(std::clamp<int64_t>(int64_t(points) * 96 / 72, INT32_MIN, INT32_MAX)); }

TPoint GetFontCellSize(THandle font, bool withLeading)
{
    const TFont* made = GraphicsObjects().Font(font);
    if (!made)
        return {};
    const TTextMetrics& metrics = made->Metrics();
    return {metrics.AveCharWidth,
            withLeading ? metrics.Height + metrics.ExternalLeading : metrics.Height - metrics.InternalLeading};
}

}  // namespace kestrando

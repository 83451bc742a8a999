/*
 * Lists the installed font families once and works out, on request, which character sets each can
 * show. The system catalog is built by the first InstalledFonts call that finds no catalog in
 * place, so a replacement set beforehand keeps this code away from Qt's font database.
 * SetFontCatalog destroys the previous catalog, so references to it or to its family list must not
 * be kept across that call.
 */
#include "windows/font_catalog.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QList>
#include <QStringList>

#include <map>

#include "platform/code_page.h"

namespace kestrando {

namespace {

// Letters that only a font with Central European glyphs draws.
constexpr char32_t CentralEuropeanLetters[] = {U'\u0150', U'\u0159', U'\u0142'};

bool HasCentralEuropeanGlyphs(const QString& family)
{
    const QFontMetrics metrics{QFont(family)};
    for (const char32_t letter : CentralEuropeanLetters)
        if (!metrics.inFontUcs4(letter))
            return false;
    return true;
}

// Writing systems of Qt's font database as character sets; the glyph test runs once a family.
class SystemFontCatalog : public FontCatalog {
public:
    SystemFontCatalog()
    {
        for (const QString& family : QFontDatabase::families()) {
            names_.push_back(QStringToCodePage(family));
        }
    }

    const std::vector<std::string>& Families() const override { return names_; }

    std::vector<uint8_t> CharSets(const std::string& name) const override
    {
        if (const auto known = sets_.find(name); known != sets_.end())
            return known->second;
        std::vector<uint8_t> sets;
        const QString family = CodePageToQString(name);
        const QList<QFontDatabase::WritingSystem> systems = QFontDatabase::writingSystems(family);
        // ANSI goes in first because callers take the front entry as the family's own set; Latin
        // plus Cyrillic without the Central European letters gives {0, 204}.
        if (systems.contains(QFontDatabase::Latin)) {
            sets.push_back(ANSI_CHARSET);
            if (HasCentralEuropeanGlyphs(family))
                sets.push_back(EASTEUROPE_CHARSET);
        }
        if (systems.contains(QFontDatabase::Cyrillic))
            sets.push_back(RUSSIAN_CHARSET);
        // Keeps the list non-empty for callers that read front(), as with a symbol-only family.
        if (sets.empty())
            sets.push_back(DEFAULT_CHARSET);
        return sets_[name] = sets;
    }

private:
    std::vector<std::string> names_;
    mutable std::map<std::string, std::vector<uint8_t>> sets_;
};

std::unique_ptr<FontCatalog>& Catalog()
{
    static std::unique_ptr<FontCatalog> catalog;
    return catalog;
}

}  // namespace

const FontCatalog& InstalledFonts()
{
    std::unique_ptr<FontCatalog>& catalog = Catalog();
    // Made here rather than at program start because QFontDatabase needs the QGuiApplication to
    // exist.
    if (!catalog)
        catalog = std::make_unique<SystemFontCatalog>();
    return *catalog;
}

void SetFontCatalog(std::unique_ptr<FontCatalog> catalog) { Catalog() = std::move(catalog); }

}  // namespace kestrando

#pragma once

// The installed font families and the character sets each offers, behind an interface so that
// tests can stand in their own faces.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kestrando {

inline constexpr uint8_t ANSI_CHARSET = 0;
inline constexpr uint8_t DEFAULT_CHARSET = 1;
inline constexpr uint8_t RUSSIAN_CHARSET = 204;
inline constexpr uint8_t EASTEUROPE_CHARSET = 238;

class FontCatalog {
public:
    virtual ~FontCatalog() = default;
    // Face names in Windows-1252, in enumeration order.
    virtual const std::vector<std::string>& Families() const = 0;
    // The character sets of a listed family; the first is the one its enumeration reports.
    virtual std::vector<uint8_t> CharSets(const std::string& family) const = 0;
};

// The catalog in force: the system's fonts unless a test set its own.
const FontCatalog& InstalledFonts();
// Replaces the catalog; nullptr restores the system's.
void SetFontCatalog(std::unique_ptr<FontCatalog> catalog);

}  // namespace kestrando

/*
 * System settings are looked up in one INI file that is loaded on first use and kept until
 * ReloadProfile drops it, while GetPrivateProfileInt loads the file it is given on every call.
 * Both integer readers turn text into a number through ToInt. GetProfileString adds a step of its
 * own between the file and the caller's default.
 */
#include "native/profile_strings.h"

#include "native/ini_file.h"

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <langinfo.h>
#include <locale.h>
#include <optional>

namespace kestrando {

std::string SystemSettingsPath()
{
    // Used even when set to an empty string, whereas an empty XDG_CONFIG_HOME falls through to
    // HOME.
    if (const char* intl = std::getenv("KESTRANDO_INTL"))
        return intl;
    std::filesystem::path folder;
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config)
        folder = config;
    else if (const char* home = std::getenv("HOME"))
        folder = std::filesystem::path(home) / ".config";
    else
        return {};
    return (folder / "kestrando" / "win.ini").string();
}

namespace {

// Handed out by reference so that SystemSettings can fill it and ReloadProfile can empty it; a
// reference from SystemSettings must not be kept across a reload.
std::optional<TIniFile>& CachedSettings()
{
    static std::optional<TIniFile> settings;
    return settings;
}

const TIniFile& SystemSettings()
{
    auto& settings = CachedSettings();
    if (!settings)
        settings = TIniFile::Load(SystemSettingsPath());
    return *settings;
}

std::string LocaleDecimalSeparator()
{
    // A separate locale object is queried, so the process-wide locale and the number formatting
    // that depends on it stay untouched.
    locale_t locale = newlocale(LC_NUMERIC_MASK, "", locale_t(0));
    if (locale == locale_t(0))
        return ".";
    // Copied before freelocale, because the returned text belongs to the locale object.
    std::string radix = nl_langinfo_l(RADIXCHAR, locale);
    freelocale(locale);
    // A multi-byte separator has no counterpart in the program's code page.
    return radix.size() == 1 ? radix : ".";
}

int ToInt(const std::optional<std::string>& value, int fallback)
{
    // An entry that is present but empty counts as missing here; GetProfileString returns it as it
    // is.
    if (!value || value->empty())
        return fallback;
    char* end = nullptr;
    const long n = std::strtol(value->c_str(), &end, 10);
    // No digits read leaves end at the start: "12px" gives 12, "px" gives the fallback.
    return end == value->c_str() ? fallback : int(n);
}

bool Same(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    // Setting bit 0x20 folds ASCII capitals onto small letters: 'D' (0x44) and 'd' (0x64) both
    // compare as 0x64.
    for (size_t i = 0; i < a.size(); ++i)
        if ((a[i] | 0x20) != (b[i] | 0x20))
            return false;
    return true;
}

}  // namespace

std::string GetProfileString(std::string_view section, std::string_view key, std::string_view fallback)
{
    if (auto value = SystemSettings().Get(section, key))
        return *value;
    if (Same(section, "intl") && Same(key, "sDecimal"))
        return LocaleDecimalSeparator();
    return std::string(fallback);
}

int GetProfileInt(std::string_view section, std::string_view key, int fallback)
{
    return ToInt(SystemSettings().Get(section, key), fallback);
}

int GetPrivateProfileInt(std::string_view section, std::string_view key, int fallback, const std::string& path)
{
    return ToInt(TIniFile::Load(path).Get(section, key), fallback);
}

void ReloadProfile() { CachedSettings().reset(); }

}  // namespace kestrando

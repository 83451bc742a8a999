#pragma once

#include <string>
#include <string_view>

namespace kestrando {

// The system settings (WIN.INI): read-only, from the file named by KESTRANDO_INTL, else from
// kestrando/win.ini in the user's configuration folder when it exists. Without an entry,
// "sDecimal" of "intl" follows the system locale; every other key gives the caller's default.
std::string GetProfileString(std::string_view section, std::string_view key, std::string_view fallback);
int GetProfileInt(std::string_view section, std::string_view key, int fallback);

// A settings file of the program's own (the presentation settings of a project).
int GetPrivateProfileInt(std::string_view section, std::string_view key, int fallback, const std::string& path);

// The file of the system settings; empty when there is none to name.
std::string SystemSettingsPath();

// Forgets the cached system settings, so the next read loads them again.
void ReloadProfile();

}  // namespace kestrando

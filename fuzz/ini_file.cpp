// A settings file: parsed as an INI file, and read as the system settings through the profile
// calls.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "native/ini_file.h"
#include "native/profile_strings.h"

namespace kestrando {
namespace {

namespace fs = std::filesystem;

// The settings file of the run, named by KESTRANDO_INTL and removed at exit.
struct TSettingsFile {
    fs::path Path = fs::temp_directory_path() / ("kestrando-fuzz-" + std::to_string(::getpid()) + ".ini");
    TSettingsFile() { setenv("KESTRANDO_INTL", Path.c_str(), 1); }
    ~TSettingsFile()
    {
        std::error_code ignored;
        fs::remove(Path, ignored);
    }
};

}  // namespace
}  // namespace kestrando

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace kestrando;
    static TSettingsFile settings;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const TIniFile ini = TIniFile::Parse(text);
    ini.Get("intl", "sDecimal");
    ini.Get("", "");
    const size_t close = text.find(']');
    if (text.size() > 1 && text[0] == '[' && close != std::string_view::npos)
        ini.Get(text.substr(1, close - 1), text.substr(close + 1, text.find('=') - close - 1));
    {
        std::ofstream file(settings.Path, std::ios::binary | std::ios::trunc);
        file.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    ReloadProfile();
    GetProfileString("intl", "sDecimal", ".");
    GetProfileInt("intl", "iDate", 0);
    GetProfileInt("windows", "DoubleClickSpeed", 452);
    GetPrivateProfileInt("presentation", "FullScreen", 0, settings.Path.string());
    return 0;
}

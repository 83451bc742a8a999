// The command line as the program reads it: the program path on the first line, then one argument
// a line, each in UTF-8.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "native/os_paths.h"
#include "shell/startup_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace kestrando;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> lines;
    for (size_t start = 0; start <= text.size();) {
        const size_t end = std::min(text.find('\n', start), text.size());
        lines.push_back(NameFromOutside(text.substr(start, end - start)));
        start = end + 1;
    }
    TStartupSettings settings = StartupSettingsFromPath(lines.front(), "");
    ReadCommandLine(settings, std::vector<std::string>(lines.begin() + 1, lines.end()));
    CompleteStartupFileName(settings);
    return 0;
}

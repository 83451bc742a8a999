#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace kestrando {

// A settings file of [sections] and key=value lines; section and key names compare without case.
class TIniFile {
public:
    static TIniFile Parse(std::string_view text);
    static TIniFile Load(const std::string& path);  // empty when the file cannot be read

    std::optional<std::string> Get(std::string_view section, std::string_view key) const;

private:
    std::map<std::string, std::map<std::string, std::string>> sections_;
};

}  // namespace kestrando

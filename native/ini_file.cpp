/*
 * Reads settings text into a map of sections, each a map of keys to values, and looks values up in
 * it. Load passes a file's bytes to Parse, which folds section and key names with LowerAToZ; Get
 * folds its arguments the same way, so the two must stay in step.
 */
#include "native/ini_file.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "native/ascii_case.h"

namespace kestrando {

namespace {

std::string_view Trim(std::string_view s)
{
    // Counting "\r" as blank lets files with Windows line ends read the same.
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

}  // namespace

TIniFile TIniFile::Parse(std::string_view text)
{
    TIniFile ini;
    std::string section;
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = Trim(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (line.empty() || line.front() == ';')
            continue;
        if (line.front() == '[') {
            const auto close = line.find(']');
            // "[Main]" has its "]" at 5, so 4 characters are taken; without a "]" the rest of the
            // line is the name.
            section = LowerAToZ(Trim(line.substr(1, close == std::string_view::npos ? line.size() - 1 : close - 1)));
            continue;
        }
        const auto eq = line.find('=');
        if (eq == std::string_view::npos)
            continue;
        // Keys before the first header go into the section with the empty name, and a section that
        // appears twice is merged.
        auto& keys = ini.sections_[section];
        const std::string key = LowerAToZ(Trim(line.substr(0, eq)));
        // try_emplace keeps the first value of a repeated key. Only the first "=" divides the
        // line, so "a=b=c" gives "b=c".
        keys.try_emplace(key, std::string(Trim(line.substr(eq + 1))));
    }
    return ini;
}

TIniFile TIniFile::Load(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {};
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str());
}

std::optional<std::string> TIniFile::Get(std::string_view section, std::string_view key) const
{
    const auto s = sections_.find(LowerAToZ(section));
    if (s == sections_.end())
        return std::nullopt;
    const auto k = s->second.find(LowerAToZ(key));
    // A key with an empty value is still found and gives an empty string, not nothing.
    if (k == s->second.end())
        return std::nullopt;
    return k->second;
}

}  // namespace kestrando

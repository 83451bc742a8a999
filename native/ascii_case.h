#pragma once
// The letters A to Z in small letters, every other byte unchanged: how file names and folders
// are shown and compared where the code page's own case does not apply.

#include <string>
#include <string_view>

namespace kestrando {

inline std::string LowerAToZ(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

}  // namespace kestrando

#pragma once
// Where the pictures of a project file stand: the page picture is the first picture section
// before the end section, numbered picture n the n-th picture section after it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "files/project/project_format.h"

namespace kestrando {

struct TProjectPictureLookup {
    bool Damaged = false;
    uint16_t Mask = 0;  // the header's sections mask
    std::optional<TProjectSettings> Settings;
    std::string_view Picture;  // the BMP bytes; empty when there is no such picture
    bool Found = false;
};

// Picture n of the project bytes (0: the page picture). A header that is not one, a next offset
// that does not move forward or points past the end, or an unknown tag is damage.
TProjectPictureLookup FindProjectPicture(std::string_view bytes, unsigned n);

// The project bytes with bmp as picture n: the page picture (0) replaced or put after the
// leading icon and information sections; a numbered picture replaced, or appended when n is one
// more than their number. Nothing for damage or an n beyond that.
std::optional<std::string> WithProjectPicture(std::string_view bytes, unsigned n, std::string_view bmp);

}  // namespace kestrando

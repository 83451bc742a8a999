// The bytes of a project file: its pictures found, and each replaced or appended, after which the
// new bytes must hold the new picture and the others unchanged.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "files/project_picture_sections.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace kestrando;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (unsigned n = 0; n < 4; ++n) {
        const TProjectPictureLookup before = FindProjectPicture(bytes, n);
        const std::string picture = "new picture " + std::to_string(n);
        const auto changed = WithProjectPicture(bytes, n, picture);
        if (!changed)
            continue;
        const TProjectPictureLookup after = FindProjectPicture(*changed, n);
        if (before.Damaged || !after.Found || after.Picture != picture)
            std::abort();
        for (unsigned other = 0; other < 4; ++other)
            if (other != n && FindProjectPicture(*changed, other).Picture != FindProjectPicture(bytes, other).Picture)
                std::abort();
    }
    return 0;
}

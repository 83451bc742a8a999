// A date or time picture as dateword and timeword take it, expanded with a fixed date and time.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "interpreter/system/date_pictures.h"
#include "texts/ui_strings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace kestrando;
    static const bool ready = (InitUiTexts(), true);
    (void)ready;
    const std::string_view picture(reinterpret_cast<const char*>(data), size);
    if (FormatDate(picture, 29, 2, 2000, 2).size() > PictureTextLimit)
        std::abort();
    if (FormatTime(picture, 23, 59, -1, 7, ',').size() > PictureTextLimit)
        std::abort();
    return 0;
}

// A typed chooser input written by each kind, and a path shortened and quoted: the writers must
// end, and what they write must stay a text the reader can take.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "choosers/chosen_text.h"

namespace kestrando {
namespace {

void RunOne(const uint8_t* data, size_t size)
{
    if (size == 0)
        return;
    const uint8_t kind = data[0] & 0x0F;
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string text(rest.substr(0, 128));
    NormaliseInput(text, kind);
    const size_t half = rest.size() / 2;
    std::string path(rest.substr(0, half));
    ShortenChosenPath(path, rest.substr(half), ".wav", rest.substr(half, half / 2));
    const std::string quoted = QuotedChosenPath(path);
    if (quoted.empty() || quoted[0] != '"')
        __builtin_trap();
    EscapeFaceName(rest);
}

}  // namespace
}  // namespace kestrando

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    kestrando::RunOne(data, size);
    return 0;
}

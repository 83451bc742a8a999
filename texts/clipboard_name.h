#pragma once

#include <string_view>

namespace kestrando {

// True when the file name means the clipboard: upper-cased it equals message
// text 130 as stored, or "CLIPBOARD".
bool IsClipboardName(std::string_view name);

}  // namespace kestrando

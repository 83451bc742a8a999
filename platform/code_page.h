#pragma once

// Windows-1252 code page: the interpreter's 8-bit text, converted to and
// from Unicode only where text crosses into Qt.

#include "native/code_page_tables.h"

#include <QString>

#include <string>
#include <string_view>

namespace kestrando {

QString CodePageToQString(std::string_view text);
std::string QStringToCodePage(const QString& text);

}  // namespace kestrando

/*
 * Text is converted one character at a time, each through a table lookup.
 */
#include "platform/code_page.h"

#include <QList>

namespace kestrando {

QString CodePageToQString(std::string_view text)
{
    QString result;
    result.reserve(static_cast<qsizetype>(text.size()));
    // The unsigned cast keeps bytes from 0x80 up positive: 0xE9 looks up 233, not -23.
    for (const char c : text)
        result.append(QChar(char16_t(CodePageToUnicode(static_cast<unsigned char>(c)))));
    return result;
}

std::string QStringToCodePage(const QString& text)
{
    std::string result;
    result.reserve(static_cast<size_t>(text.size()));
    // Decoding to UCS-4 first makes a surrogate pair one character, and so one byte.
    for (const char32_t ch : text.toUcs4())
        result.push_back(static_cast<char>(UnicodeToCodePage(ch)));
    return result;
}

}  // namespace kestrando

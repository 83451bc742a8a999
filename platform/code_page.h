#pragma once

// Windows-1252 code page: the interpreter's 8-bit text, converted to and
// from Unicode only where text crosses into Qt.

#include <QString>

#include <string>
#include <string_view>

// Unicode character of a code-page byte (the five undefined bytes map to
// the C1 control characters of the same number).
char32_t CodePageToUnicode(unsigned char byte);

// Code-page byte of a Unicode character, or '?' when it has none.
unsigned char UnicodeToCodePage(char32_t ch);

// True when the character has a code-page byte.
bool IsCodePageCharacter(char32_t ch);

QString CodePageToQString(std::string_view text);
std::string QStringToCodePage(const QString& text);

// UTF-8 form of code-page text (for files such as the transcript).
std::string CodePageToUtf8(std::string_view text);

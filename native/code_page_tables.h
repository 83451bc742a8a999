#pragma once

// The Windows-1252 code page of all internal text, and its conversions to Unicode and UTF-8.

#include <string>
#include <string_view>

namespace kestrando {

// Unicode character of a code-page byte (the five undefined bytes map to the C1 control
// characters of the same number).
char32_t CodePageToUnicode(unsigned char byte);

// Code-page byte of a Unicode character, or '?' when it has none.
unsigned char UnicodeToCodePage(char32_t ch);

// True when the character has a code-page byte.
bool IsCodePageCharacter(char32_t ch);

// UTF-8 form of code-page text.
std::string CodePageToUtf8(std::string_view text);

// Code-page form of UTF-8 text; characters without a byte and broken sequences become '?'.
std::string Utf8ToCodePage(std::string_view utf8);

}  // namespace kestrando

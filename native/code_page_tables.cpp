/*
 * Converts text between Windows-1252 bytes and Unicode, one character at a time. Only bytes 0x80
 * to 0x9F need the table; the others have the same number on both sides. The string functions
 * combine these single-character mappings with UTF-8 encoding and decoding.
 */
#include "native/code_page_tables.h"

#include <array>

namespace kestrando {

namespace {

// Unicode of bytes 0x80..0x9F; the rest of the page equals Latin-1.
constexpr std::array<char16_t, 32> HighControlBlock = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Three bytes are enough because the input comes from CodePageToUnicode, whose highest answer is
// 0x2122. The euro sign 0x20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t ch)
{
    if (ch < 0x80) {
        out.push_back(char(ch));
    } else if (ch < 0x800) {
        out.push_back(char(0xC0 | (ch >> 6)));
        out.push_back(char(0x80 | (ch & 0x3F)));
    } else {
        out.push_back(char(0xE0 | (ch >> 12)));
        out.push_back(char(0x80 | ((ch >> 6) & 0x3F)));
        out.push_back(char(0x80 | (ch & 0x3F)));
    }
}

}  // namespace

char32_t CodePageToUnicode(unsigned char byte)
{
    return byte >= 0x80 && byte < 0xA0 ? HighControlBlock[byte - 0x80] : byte;
}

// Needed beside UnicodeToCodePage, whose "?" can be a real question mark or a missing character.
// U+0080 has no byte, since byte 0x80 is the euro sign.
bool IsCodePageCharacter(char32_t ch)
{
    if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF))
        return true;
    for (char16_t c : HighControlBlock)
        if (c == ch)
            return true;
    return false;
}

unsigned char UnicodeToCodePage(char32_t ch)
{
    if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF))
        return static_cast<unsigned char>(ch);
    for (size_t i = 0; i < HighControlBlock.size(); ++i)
        if (HighControlBlock[i] == ch)
            return static_cast<unsigned char>(0x80 + i);
    return '?';
}

std::string CodePageToUtf8(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        AppendUtf8(out, CodePageToUnicode(static_cast<unsigned char>(c)));
    return out;
}

std::string Utf8ToCodePage(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const int extra = lead < 0x80 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
        // A stray continuation byte, or a sequence that would run past the end of the text, costs
        // one "?" and one byte.
        if (extra < 0 || i + extra >= utf8.size() + (extra == 0 ? 1 : 0)) {
            out.push_back('?');
            ++i;
            continue;
        }
        // Strips the length marker from the lead byte. For E2 82 AC extra is 2, the mask 0x0F
        // leaves 2, and the loop builds 0x82 and then 0x20AC, which is byte 0x80.
        char32_t ch = extra == 0 ? lead : lead & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + k]);
            if ((next & 0xC0) != 0x80)
                ok = false;
            ch = (ch << 6) | (next & 0x3F);
        }
        out.push_back(ok ? char(UnicodeToCodePage(ch)) : '?');
        // After a broken sequence only the lead byte is skipped, so a plain letter that cut the
        // sequence short is still read.
        i += ok ? size_t(extra) + 1 : 1;
    }
    return out;
}

}  // namespace kestrando

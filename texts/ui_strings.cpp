/*
 * Copies numbered table texts into zero-terminated buffers, or hands out views of the table
 * itself. The one-argument UiString and MessageText share three static buffers, so a fourth call
 * to either overwrites the first result.
 */
#include "texts/ui_strings.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "texts/ui_text_table.h"

namespace kestrando {

namespace {

constexpr uint16_t FirstMessageText = 400;

std::array<std::array<char, 256>, 3> ResultBuffers{};
size_t NextBuffer = 0;

std::string_view TextOrEmpty(uint16_t n) { return BuiltInUiTexts().Find(n).value_or(std::string_view{}); }

}  // namespace

void InitUiTexts()
{
    BuiltInUiTexts();
    NextBuffer = 0;
}

char* UiString(uint16_t n, char* buffer, size_t capacity)
{
    LoadUiString(n, buffer, capacity);
    return buffer;
}

size_t LoadUiString(uint16_t n, char* buffer, size_t capacity)
{
    const std::string_view text = TextOrEmpty(n);
    const size_t length = std::min(text.size(), capacity);
    // An empty view may hold a null pointer, which memcpy must not be given even for zero bytes.
    if (length > 0)
        std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
    return length;
}

const char* UiString(uint16_t n)
{
    char* buffer = ResultBuffers[NextBuffer].data();
    NextBuffer = (NextBuffer + 1) % ResultBuffers.size();
    return UiString(n, buffer, ResultBuffers[0].size() - 1);
}

const char* MessageText(uint16_t n) { return UiString(static_cast<uint16_t>(FirstMessageText + (n & 0xFF))); }

// Views the table directly, so later calls do not overwrite it. For example, 386 keeps its low
// byte 130 and gives UI text 530.
std::string_view MessageString(uint16_t n) { return TextOrEmpty(static_cast<uint16_t>(FirstMessageText + (n & 0xFF))); }

}  // namespace kestrando

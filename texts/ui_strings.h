#pragma once

// Numbered texts of the built-in table, in Windows-1252.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kestrando {

// Indexes the table and sets up the three result buffers (unit initialisation).
void InitUiTexts();

// Text n, zero-terminated, in the next of three rotating 256-byte buffers:
// valid until three more calls. A missing text is the empty text.
const char* UiString(uint16_t n);
// Text n into the caller's buffer: at most capacity characters and a
// terminating zero (the buffer holds capacity + 1 bytes). Returns the buffer.
char* UiString(uint16_t n, char* buffer, size_t capacity);
// Text n into the buffer as above; returns the number of characters.
size_t LoadUiString(uint16_t n, char* buffer, size_t capacity);

// Message text n: UI text 400 + (n and 255).
const char* MessageText(uint16_t n);
// Message text n as counted text (at most 255 characters), valid until the end.
std::string_view MessageString(uint16_t n);

}  // namespace kestrando

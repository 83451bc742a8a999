#include "shell/texts/clipboard_name.h"

#include "shell/texts/ui_strings.h"

namespace {

constexpr uint16_t kClipboardNameText = 130;

// Windows-1252 capital of a byte. The interpreter's case tables cannot be
// linked from here, as the interpreter links this library.
char UpCaseByte(char ch) {
  const auto c = static_cast<unsigned char>(ch);
  if ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7)) return static_cast<char>(c - 0x20);
  switch (c) {
    case 0x9A: return static_cast<char>(0x8A);
    case 0x9C: return static_cast<char>(0x8C);
    case 0x9E: return static_cast<char>(0x8E);
    case 0xFF: return static_cast<char>(0x9F);
    default: return ch;
  }
}

bool UpCasedEquals(std::string_view name, std::string_view stored) {
  if (name.size() != stored.size()) return false;
  for (size_t i = 0; i < name.size(); ++i)
    if (UpCaseByte(name[i]) != stored[i]) return false;
  return true;
}

}  // namespace

bool IsClipboardName(std::string_view name) {
  return UpCasedEquals(name, MessageString(kClipboardNameText)) || UpCasedEquals(name, "CLIPBOARD");
}

#include "platform/code_page.h"

#include <QList>

#include <array>
#include <unordered_map>

namespace {

// Unicode of bytes 0x80..0x9F; the rest of the page equals Latin-1.
constexpr std::array<char16_t, 32> kHighControlBlock = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

constexpr std::array<char16_t, 256> MakeToUnicode() {
  std::array<char16_t, 256> table{};
  for (unsigned i = 0; i < 256; ++i) table[i] = static_cast<char16_t>(i);
  for (unsigned i = 0; i < 32; ++i) table[0x80 + i] = kHighControlBlock[i];
  return table;
}

constexpr std::array<char16_t, 256> kToUnicode = MakeToUnicode();

const std::unordered_map<char32_t, unsigned char>& FromUnicode() {
  static const auto table = [] {
    std::unordered_map<char32_t, unsigned char> map;
    for (unsigned i = 0; i < 256; ++i) map.emplace(kToUnicode[i], static_cast<unsigned char>(i));
    return map;
  }();
  return table;
}

}  // namespace

char32_t CodePageToUnicode(unsigned char byte) { return kToUnicode[byte]; }

bool IsCodePageCharacter(char32_t ch) { return FromUnicode().contains(ch); }

unsigned char UnicodeToCodePage(char32_t ch) {
  const auto& table = FromUnicode();
  const auto it = table.find(ch);
  return it == table.end() ? '?' : it->second;
}

QString CodePageToQString(std::string_view text) {
  QString result;
  result.reserve(static_cast<qsizetype>(text.size()));
  for (const char c : text) result.append(QChar(kToUnicode[static_cast<unsigned char>(c)]));
  return result;
}

std::string QStringToCodePage(const QString& text) {
  std::string result;
  result.reserve(static_cast<size_t>(text.size()));
  for (const char32_t ch : text.toUcs4()) result.push_back(static_cast<char>(UnicodeToCodePage(ch)));
  return result;
}

std::string CodePageToUtf8(std::string_view text) {
  return CodePageToQString(text).toStdString();
}

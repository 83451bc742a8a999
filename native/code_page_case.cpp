#include "native/code_page_case.h"

#include <array>

namespace kestrando {

namespace {

// Small letter and capital of every letter pair of Windows-1252 outside
// a-z and the run 0xE0-0xFE (which is 0xC0-0xDE plus 0x20, but for the
// division sign 0xF7 and the multiplication sign 0xD7).
constexpr std::array<std::array<uint8_t, 2>, 4> kSpecialPairs{{
    {0x9A, 0x8A},  // s with caron
    {0x9C, 0x8C},  // ligature oe
    {0x9E, 0x8E},  // z with caron
    {0xFF, 0x9F},  // y with diaeresis
}};

struct CaseTables {
    std::array<uint8_t, 256> upper{};
    std::array<uint8_t, 256> lower{};
};

constexpr CaseTables BuildCaseTables()
{
    CaseTables t;
    for (int c = 0; c < 256; ++c) {
        t.upper[c] = static_cast<uint8_t>(c);
        t.lower[c] = static_cast<uint8_t>(c);
    }
    auto pair = [&t](int small, int capital) {
        t.upper[small] = static_cast<uint8_t>(capital);
        t.lower[capital] = static_cast<uint8_t>(small);
    };
    for (int c = 'a'; c <= 'z'; ++c)
        pair(c, c - 0x20);
    for (int c = 0xE0; c <= 0xFE; ++c)
        if (c != 0xF7)
            pair(c, c - 0x20);
    for (const auto& [small, capital] : kSpecialPairs)
        pair(small, capital);
    return t;
}

constexpr CaseTables kCase = BuildCaseTables();

}  // namespace

uint8_t UpCaseChar(uint8_t c) { return kCase.upper[c]; }

uint8_t LowCaseChar(uint8_t c) { return kCase.lower[c]; }

}  // namespace kestrando

#pragma once
// Cuts the reader's characters into tokens: brackets and words, with the
// infix operators, signed numbers, quoted words and backslash escapes of
// Logo text, or the plain rules used for the text of a box turtle.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kestrando {

enum : uint8_t {
    LogoTokens = 0,
    PlainWordsTokens = 1,       // words and brackets, blanks skipped
    PlainBlankWordsTokens = 2,  // words and brackets, leading blanks kept
    PlainOneWordTokens = 3,     // the whole text one word
};
// Set only around a single ParseBuffer call.
extern uint8_t TokenizerMode;

enum : uint8_t {
    EndToken = 0,
    OpenBracketToken = 1,
    CloseBracketToken = 2,
    WordToken = 3,
};
extern uint8_t TokenKind;

constexpr size_t TokenLimit = 10000;
// The characters of the current word token.
extern char TokenBuffer[TokenLimit];
extern uint16_t TokenLength;
// The previous token was a bracket.
extern bool AfterBracket;

inline std::string_view TokenText() { return std::string_view(TokenBuffer, TokenLength); }

// Reads the next token.
void NextToken();

}  // namespace kestrando

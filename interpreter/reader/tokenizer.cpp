/*
 * Turns the reader's characters into one token per call, by the rules that TokenizerMode picks.
 * The scanners keep one character of lookahead: CurrentChar is the first unread character on entry
 * and the first one after the token on return, so calls can follow each other directly. Kind and
 * text go into shared globals that later calls overwrite, so a caller must use or copy them before
 * reading on. Logo text runs through a state machine, while the plain modes use simple loops.
 */
#include "interpreter/reader/tokenizer.h"

#include <cstring>

#include "interpreter/reader/reader_input.h"
#include "interpreter/values/number_format.h"

namespace kestrando {

uint8_t TokenizerMode = LogoTokens;
uint8_t TokenKind = EndToken;
char TokenBuffer[TokenLimit];
// Valid together with TokenBuffer only after a WordToken; a bracket leaves the length of the
// previous word in place.
uint16_t TokenLength = 0;
bool AfterBracket = false;

namespace {

enum class TWordState : uint8_t {
    Escape,
    EscapeCode,
    Quoted,
    Word,
    Operator,
    Number,
    Fraction,
    Exponent,
    ExponentDigits,
};

bool IsDigit(uint8_t c) { return c >= '0' && c <= '9'; }

bool IsControl(uint8_t c) { return c != 0 && c < 32 && c != ' '; }

// The cast keeps the comparison unsigned. Where char is signed, a separator above 127 would
// otherwise be negative and match nothing.
bool IsDecimalPoint(uint8_t c) { return c == '.' || c == static_cast<uint8_t>(DecimalSeparator); }

// A token of its own wherever it stands (+ and - only when not separated).
bool IsSingleCharToken(uint8_t c) { return c != 0 && std::strchr("()*+-/;=", c) != nullptr; }

bool EndsWord(uint8_t c)
{
    // strchr also finds the terminating zero of its string, so character 0 ends a word here;
    // IsSingleCharToken has to exclude it explicitly.
    return c == EndOfLineChar || c == ContinuationChar || IsBlankChar(c) || c == '"' ||
           std::strchr("()*+-/;<=>[]", c) != nullptr;
}

// A token longer than the buffer keeps its first characters and the last one read.
void Append(uint8_t c)
{
    if (TokenLength < TokenLimit)
        TokenBuffer[TokenLength++] = static_cast<char>(c);
    else
        TokenBuffer[TokenLimit - 1] = static_cast<char>(c);
}

// Continues a word whose opening character the caller has already handled; state says what kind it
// was. Each round first moves on to the next character, so a plain return leaves the ending
// character unread for the next token.
void ReadWordChars(TWordState state)
{
    unsigned code = 0;
    for (;;) {
        const uint8_t previous = CurrentChar;
        NextInputChar();
        const uint8_t c = CurrentChar;
        if (c == EndOfLineChar) {
            // An escape code that ends the line still gives its character.
            if (state == TWordState::EscapeCode && code != 0)
                Append(static_cast<uint8_t>(code));
            return;
        }
        // A case that uses up its character continues the loop. One that breaks passes the
        // character to the common tests below the switch, where it ends the word, starts an escape
        // or is appended.
        switch (state) {
        case TWordState::Escape:
            if (IsDigit(c)) {
                code = c - '0';
                state = TWordState::EscapeCode;
            } else {
                // An escaped tilde at the end of the line is the character,
                // not a continuation mark.
                Append(c == ContinuationChar ? '~' : c);
                state = TWordState::Word;
            }
            continue;
        case TWordState::EscapeCode:
            if (IsDigit(c)) {
                // A digit that would take the code past 255 is dropped: \300 gives character 30,
                // because 3 and 30 fit and 300 does not.
                if (code * 10 + (c - '0') <= 255)
                    code = code * 10 + (c - '0');
                continue;
            }
            if (code != 0)
                Append(static_cast<uint8_t>(code));
            state = TWordState::Word;
            // A decimal point right after the code is swallowed as its end mark, so that a digit
            // can follow as text: \65.7 gives A7, while in \657 the 7 is taken for a code digit
            // and dropped.
            if (IsDecimalPoint(c))
                continue;
            break;
        case TWordState::Quoted:
            // Right after the quote even an operator or another quote is taken as text, though it
            // would end the word later: "+ is one word, but "a+b stops before the plus.
            if (c == ContinuationChar || IsBlankChar(c) || c == '[' || c == ']')
                return;
            if (c == '\\') {
                state = TWordState::Escape;
            } else {
                Append(c);
                state = TWordState::Word;
            }
            continue;
        case TWordState::Operator:
            // A plus or minus gets here only when it was separated from what precedes it, so a
            // digit behind it makes a signed number.
            if (IsDigit(c) && (previous == '+' || previous == '-')) {
                Append(c);
                state = TWordState::Number;
                continue;
            }
            // Two-character operators are <>, <= and >=. The extra read steps past the second
            // character; for a single < the unread character is left alone.
            if ((previous == '<' && (c == '>' || c == '=')) || (previous == '>' && c == '=')) {
                Append(c);
                NextInputChar();
            }
            return;
        case TWordState::Number:
            if (IsDigit(c)) {
                Append(c);
                continue;
            }
            if (IsDecimalPoint(c) || c == 'e' || c == 'E') {
                Append(c);
                state = IsDecimalPoint(c) ? TWordState::Fraction : TWordState::Exponent;
                continue;
            }
            break;
        case TWordState::Fraction:
            if (IsDigit(c) || c == 'e' || c == 'E') {
                Append(c);
                if (!IsDigit(c))
                    state = TWordState::Exponent;
                continue;
            }
            break;
        case TWordState::Exponent:
            // A sign directly after the e belongs to the number, so 1e+5 is one token. In 1e5+2
            // the state is already ExponentDigits, and the plus ends the word.
            if (IsDigit(c) || c == '+' || c == '-') {
                Append(c);
                state = TWordState::ExponentDigits;
                continue;
            }
            break;
        case TWordState::ExponentDigits:
            if (IsDigit(c)) {
                Append(c);
                continue;
            }
            break;
        case TWordState::Word:
            break;
        }
        if (EndsWord(c))
            return;
        if (c == '\\')
            state = TWordState::Escape;
        else
            Append(c);
    }
}

void NextLogoToken()
{
    // Decides whether + or - may be a sign: 3 -4 gives 3 and -4, but 3-4 gives 3, - and 4. A
    // preceding bracket or a continuation line counts as separation too. It must be taken before
    // the loop skips the blanks.
    bool separated = IsBlankChar(CurrentChar) || AfterBracket;
    AfterBracket = false;
    for (;;) {
        if (IsBlankChar(CurrentChar)) {
            NextInputChar();
        } else if (CurrentChar == ContinuationChar) {
            ReadContinuationLine();
            separated = true;
        } else {
            break;
        }
    }
    const uint8_t c = CurrentChar;
    if (c == EndOfLineChar) {
        TokenKind = EndToken;
        return;
    }
    if (c == '[' || c == ']') {
        TokenKind = c == '[' ? OpenBracketToken : CloseBracketToken;
        AfterBracket = true;
        NextInputChar();
        return;
    }
    TokenKind = WordToken;
    TokenLength = 0;
    // The opening backslash is not stored; the character it escapes becomes the first one of the
    // word.
    if (c == '\\') {
        ReadWordChars(TWordState::Escape);
        return;
    }
    if (IsSingleCharToken(c) && !((c == '+' || c == '-') && separated)) {
        Append(c);
        NextInputChar();
        return;
    }
    Append(c);
    if (c == '"')
        ReadWordChars(TWordState::Quoted);
    else if (c == '<' || c == '>' || c == '+' || c == '-')
        ReadWordChars(TWordState::Operator);
    else if (IsDigit(c))
        ReadWordChars(TWordState::Number);
    else
        ReadWordChars(TWordState::Word);
}

// Mode 3: the rest of the text is one word; character 1 is dropped and
// blanks stay only where a non-blank follows.
void NextOneWordToken()
{
    while (IsBlankChar(CurrentChar))
        NextInputChar();
    if (CurrentChar == EndOfLineChar) {
        TokenKind = EndToken;
        return;
    }
    TokenKind = WordToken;
    TokenLength = 0;
    uint16_t kept = 0;
    for (; CurrentChar != EndOfLineChar; NextInputChar()) {
        if (CurrentChar == SoftBlankChar)
            continue;
        Append(CurrentChar);
        // Remembers the length up to the last non-blank, so that cutting back to it after the loop
        // drops trailing blanks but keeps inner ones.
        if (CurrentChar != ' ')
            kept = TokenLength;
    }
    TokenLength = kept;
}

// Modes 1 and 2: brackets, and words that run to a blank, a bracket or a
// control character. Control characters between tokens are passed over.
void NextPlainWordsToken()
{
    const bool keepBlanks = TokenizerMode == PlainBlankWordsTokens;
    while (IsControl(CurrentChar) || (!keepBlanks && CurrentChar == ' '))
        NextInputChar();
    const uint8_t c = CurrentChar;
    if (c == EndOfLineChar) {
        TokenKind = EndToken;
        return;
    }
    if (c == '[' || c == ']') {
        TokenKind = c == '[' ? OpenBracketToken : CloseBracketToken;
        NextInputChar();
        if (c == ']' && CurrentChar == ' ')
            NextInputChar();
        return;
    }
    TokenKind = WordToken;
    TokenLength = 0;
    // In mode 1 the loop above has already skipped the blanks, so this adds some only in mode 2.
    for (; CurrentChar == ' '; NextInputChar())
        Append(' ');
    const uint16_t blanks = TokenLength;
    for (; CurrentChar != EndOfLineChar && CurrentChar != ' ' && CurrentChar != '[' && CurrentChar != ']' &&
           !IsControl(CurrentChar);
         NextInputChar())
        Append(CurrentChar);
    // Blanks with nothing but the end of the text behind them are no word. Blanks before a bracket
    // do remain a word in mode 2.
    if (TokenLength == blanks && CurrentChar == EndOfLineChar) {
        TokenKind = EndToken;
        return;
    }
    // One blank is used up as the separator, so mode 2 keeps only the extra ones: a and b with two
    // blanks between them give "a" and " b".
    if (CurrentChar == ' ')
        NextInputChar();
}

}  // namespace

void NextToken()
{
    switch (TokenizerMode) {
    case LogoTokens:
        NextLogoToken();
        break;
    case PlainOneWordTokens:
        NextOneWordToken();
        break;
    default:
        NextPlainWordsToken();
        break;
    }
}

}  // namespace kestrando

#pragma once
// Words and their text: every stored form of a word (text atom, number
// atom, prefixed word, symbol) read as one sequence of characters.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "interpreter/base/heap_value.h"
#include "interpreter/heap/objects.h"

namespace kestrando {

// The case rule: 1 folds case in every comparison but CompareWordsExact.
extern uint8_t IgnoreCase;
// The shared empty word: a prefixed word without prefix or inner word.
extern TValue EmptyWord;

// Makes EmptyWord (protected for good), folds case, two fixed decimals.
void InitWords();

// The upper case of c under the case rule, c itself with case significant.
uint8_t FoldCase(uint8_t c);

// Walks the text of a word in place. The text of a number is held in the
// cursor while the walk is inside it.
struct TCharCursor {
    explicit TCharCursor(TValue value) : Object(value) { }
    TValue Object;
    uint16_t Position = 0;
    std::string NumberText;
};

// The next character of the walk; false at the end.
bool NextChar(TCharCursor& cursor, uint8_t& c);

// The text of a value, cut at 255 characters; empty for lists and arrays.
std::string getstring(TValue value);
// The longest text getstring gives.
constexpr size_t MaxStringLength = 255;
// The getstring text of a text atom, in place: valid until the next allocation.
inline std::string_view TextAtomView(TValue textAtom)
{
    return {reinterpret_cast<const char*>(AtomData(textAtom)),
            std::min<size_t>(Atom(textAtom).Length, MaxStringLength)};
}
// The first character; 0 for lists, arrays and empty words.
uint8_t FirstChar(TValue value);
uint16_t WordLength(TValue value);
// An atom of kind 1 to 4.
bool IsBinaryAtom(TValue value);

// A new text atom holding the characters.
TValue MakeWord(std::string_view chars);
// A piece of count characters after skip; with keepPrefix a leading quote
// or colon becomes the prefix of a prefixed word. A skip beyond the end is
// error 3586 (nil).
TValue SubWord(TValue word, uint16_t skip, uint16_t count, bool keepPrefix);
TValue WordHead(TValue word, uint16_t n);
TValue WordButFirst(TValue word);
// Copies the text after skip characters into destination; answers the
// characters skipped plus those copied.
uint16_t CopyWordChars(TValue word, uint16_t skip, std::span<char> destination);

// -1, 0 or 1. Whole texts through cursors, folded / case significant.
int CompareWords(TValue a, TValue b);
int CompareWordsExact(TValue a, TValue b);
// The getstring texts, folded.
int CompareWordTexts(TValue a, TValue b);
int CompareStringToWord(std::string_view s, TValue word);
int CompareWordToString(TValue word, std::string_view s);
// Plain buffers, folded.
int CompareBuffers(std::string_view a, std::string_view b);
// Strings of at most 255 characters, folded.
int CompareStrings(std::string_view a, std::string_view b);

}  // namespace kestrando

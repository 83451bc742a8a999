#pragma once
// Logo text into Logo lists: the typed line, a line of a source file, a
// readlist line or a string in memory becomes the list of its items.

#include <string_view>

#include "interpreter/base/heap_value.h"

namespace kestrando {

// The items of the last keyboard or file line that readword has not
// delivered yet; nil when none. A collector root (InitReader).
extern TValue PendingReadWords;

// Protects the reader's roots for good; after InitHeap.
void InitReader();

// The list of the rest of the logical line, from the current token on:
// nil for an empty line. A closing bracket without an opening one is
// error 44; the list is then what was read before it. Brackets still open
// at the end of the line are closed there.
TValue ParseTokens();
// Reads the next line from the keyboard or the source file and parses it.
TValue ReadAndParseLine();
// The list of a string of at most 255 characters; EmptyList for an empty one.
TValue ParseText(std::string_view text);
// The list of a text that ends at a zero or a carriage return; TokenizerMode
// is 0 afterwards.
TValue ParseBuffer(std::string_view text);
// Clears any pending error; EmptyList for an empty text or when the text
// does not read without an error.
TValue ParseString(std::string_view text);

}  // namespace kestrando

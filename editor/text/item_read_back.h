#pragma once

// Reading an item editor's text back into the workspace: a procedure is defined from its
// to line, a variable set, a property list replaced. The reader reads the text as a source
// file; everything it was doing before is restored afterwards.

#include "editor/text/item_text.h"

#include <cstdint>
#include <functional>
#include <string_view>

namespace kestrando {

enum class TEraseAnswer { Erase, Keep, Cancel };

struct TReadBack {
    // False keeps the editor open.
    bool Accepted = false;
    // With an error pending: how to report it (6 or 8).
    uint8_t ErrorKind = 0;
    // An item was removed or emptied: its view is not refreshed on closing.
    bool DefinitionsChanged = false;
};

constexpr uint8_t ReadBackErrorKind = 6;
constexpr uint8_t DefinitionErrorKind = 8;

// askErase is asked when a procedure's text is empty.
TReadBack ReadBackItem(TItemKind kind, std::string_view name, std::string_view text,
                       const std::function<TEraseAnswer()>& askErase);

// The text of a value or property list as one line: line ends become blanks, and a tilde
// that ends a line (the wrapping of the printer) goes with them.
std::string JoinedLines(std::string_view text);

}  // namespace kestrando

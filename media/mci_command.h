#pragma once
// The text form of an MCI command: a verb, a device (a file name for open, else an alias, a
// device number or "all") and keywords with their values. Blanks separate the words; a
// double-quoted word may hold blanks. The flags notify and wait may stand anywhere after the
// device.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "media/mci_errors.h"

namespace kestrando {

struct TMciCommand {
    std::string Verb;                    // lower case
    std::string Device;                  // as written, quotes removed
    std::vector<std::string> Arguments;  // as written, quotes removed
    bool Notify = false;
    bool Wait = false;

    // Whether argument i (from 0) is the keyword, without regard to case.
    bool IsKeyword(std::size_t i, std::string_view keyword) const;
    // The index of the keyword among the arguments, or nothing.
    std::optional<std::size_t> Find(std::string_view keyword) const;
};

// The command, or the error that stops it.
struct TMciParse {
    std::optional<TMciCommand> Command;
    TMciError Error = TMciError::None;
};

TMciParse ParseMciCommand(std::string_view text);

}  // namespace kestrando

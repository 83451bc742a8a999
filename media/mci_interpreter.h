#pragma once
// Our own MCI: command strings run on the open devices and answered with a reply text.

#include <string>
#include <string_view>

#include "media/mci_errors.h"

namespace kestrando {

struct TMciResult {
    TMciError Error = TMciError::None;
    std::string Reply;
};

// Runs the command. With callback, a notify flag makes the end of the command post a
// notification (PostMcINotify); wait runs a nested pump until the play ends.
TMciResult MciSendString(std::string_view command, bool callback);

}  // namespace kestrando

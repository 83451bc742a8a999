// An MCI command string as mci and openvideo send it: split into verb, device, keywords and
// flags.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "media/mci_command.h"
#include "native/ascii_case.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace kestrando;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const TMciParse parse = ParseMciCommand(text);
    // A parse gives either a command or an error; both together, or neither, is a failure.
    if (parse.Command.has_value() == (parse.Error != TMciError::None))
        std::abort();
    if (!parse.Command)
        return 0;
    const TMciCommand& command = *parse.Command;
    if (command.Verb != LowerAToZ(command.Verb) || text.find(command.Device) == std::string_view::npos)
        std::abort();
    for (std::size_t i = 0; i < command.Arguments.size(); ++i) {
        const std::string lower = LowerAToZ(command.Arguments[i]);
        // These two words must have become flags and not stay among the arguments.
        if (lower == "notify" || lower == "wait" || text.find(command.Arguments[i]) == std::string_view::npos)
            std::abort();
        // A repeated keyword is found at its first place: in "from 1 from 2" the second "from" has
        // index 2, but Find may give 0.
        if (!command.Find(lower) || *command.Find(lower) > i)
            std::abort();
    }
    return 0;
}

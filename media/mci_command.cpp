/*
 * Splits a command line into words and sorts them into verb, device, arguments and flags; the
 * first error ends the parse without a command. The keyword lookups then work on the arguments
 * alone, with the flags already taken out.
 */
#include "media/mci_command.h"

#include <algorithm>

#include "media/mci_errors.h"
#include "native/ascii_case.h"

namespace kestrando {

namespace {

// Without the cast, bytes from 128 up would be negative where char is signed and would count as
// blanks.
bool IsBlank(char c) { return uint8_t(c) <= 32; }

}  // namespace

bool TMciCommand::IsKeyword(std::size_t i, std::string_view keyword) const
{
    // Only the argument is lowered, so the keyword must be passed in lower case.
    return i < Arguments.size() && LowerAToZ(Arguments[i]) == keyword;
}

std::optional<std::size_t> TMciCommand::Find(std::string_view keyword) const
{
    for (std::size_t i = 0; i < Arguments.size(); ++i)
        if (IsKeyword(i, keyword))
            return i;
    return std::nullopt;
}

TMciParse ParseMciCommand(std::string_view text)
{
    std::vector<std::string> words;
    for (std::size_t at = 0; at < text.size();) {
        if (IsBlank(text[at])) {
            ++at;
            continue;
        }
        // A quote opens a quoted word only at the start of a word; inside one it is an ordinary
        // character. A pair of quotes with nothing between gives an empty word.
        if (text[at] == '"') {
            const std::size_t end = text.find('"', at + 1);
            if (end == std::string_view::npos)
                return {std::nullopt, TMciError::MissingQuote};
            words.emplace_back(text.substr(at + 1, end - at - 1));
            at = end + 1;
            continue;
        }
        const std::size_t start = at;
        while (at < text.size() && !IsBlank(text[at]))
            ++at;
        words.emplace_back(text.substr(start, at - start));
    }
    if (words.empty())
        return {std::nullopt, TMciError::UnknownCommand};
    if (words.size() < 2)
        return {std::nullopt, TMciError::MissingDevice};
    TMciCommand command;
    command.Verb = LowerAToZ(words[0]);
    command.Device = words[1];
    // Starts after the device, so in "play wait" the word wait is the device and not a flag.
    for (std::size_t i = 2; i < words.size(); ++i) {
        const std::string lower = LowerAToZ(words[i]);
        if (lower == "notify")
            command.Notify = true;
        else if (lower == "wait")
            command.Wait = true;
        else
            command.Arguments.push_back(words[i]);
    }
    return {std::move(command), {}};
}

}  // namespace kestrando

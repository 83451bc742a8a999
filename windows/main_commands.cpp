/*
 * Maps command numbers to handler functions; registering a number again replaces its handler, and
 * a lookup leaves the map unchanged.
 */
#include "windows/main_commands.h"

#include <map>

namespace kestrando {

namespace {

std::map<uint16_t, TMainCommandHandler>& Handlers()
{
    // Built on first use, so registration also works from other files' static initialisers.
    static std::map<uint16_t, TMainCommandHandler> handlers;
    return handlers;
}

}  // namespace

void RegisterMainCommand(uint16_t command, TMainCommandHandler handler)
{
    if (handler)
        Handlers()[command] = handler;
    else
        Handlers().erase(command);
}

TMainCommandHandler RegisteredMainCommand(uint16_t command)
{
    const auto found = Handlers().find(command);
    return found == Handlers().end() ? nullptr : found->second;
}

}  // namespace kestrando

#pragma once
// What the media primitives need of the windows above them, installed by the shell.

#include <cstdint>
#include <functional>

namespace kestrando {

struct TMediaHooks {
    // Waits on the main window's wait timer while pumping; an error or stop ends it early.
    std::function<void(uint16_t ms)> PauseMilliseconds;
};

extern TMediaHooks MediaHooks;

}  // namespace kestrando

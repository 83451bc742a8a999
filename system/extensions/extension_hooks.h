#pragma once
// What the modules may reach of the windows above this library; the shell installs them.

namespace kestrando {

struct TExtensionHooks {
    void (*PumpMessages)() = nullptr;
    void* Application = nullptr;
};
extern TExtensionHooks ExtensionHooks;

}  // namespace kestrando

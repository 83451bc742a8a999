#pragma once
// The open MCI devices, by alias and by number. Opening names one file: it must be a regular
// file, and its type comes from the type keyword or its extension.

#include <memory>
#include <string>
#include <string_view>

#include "media/mci_device.h"

namespace kestrando {

enum class TMciTimeFormat : uint8_t { Milliseconds, Frames };

struct TOpenMciDevice {
    int Number = 0;
    std::string Alias;
    std::unique_ptr<TMciDevice> Device;
    TMciTimeFormat TimeFormat = TMciTimeFormat::Milliseconds;
    int WindowNumber = 0;  // the window frames go to (0: none)
    // While a play with wait pumps, a close only marks the device; it goes when the wait ends.
    bool Waiting = false;
    bool Closed = false;
};

// Opens the file as a device of the type (empty: from the extension) under the alias (empty:
// the file name); the open device, or nullptr with the error.
TOpenMciDevice* OpenMciDevice(std::string_view file, std::string_view type, std::string_view alias, TMciError& error);
// By alias without regard to case, or by number; nullptr when none is open.
TOpenMciDevice* FindMciDevice(std::string_view name);
void CloseMciDevice(TOpenMciDevice* device);
void CloseAllMciDevices();
// Runs the device's play to its end; a close meanwhile takes effect afterwards.
void WaitForEnd(TOpenMciDevice& device);

}  // namespace kestrando

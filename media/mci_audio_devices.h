#pragma once

#include <filesystem>
#include <memory>

#include "media/mci_device.h"

namespace kestrando {

// A wave file on the audio engine's one wave voice.
std::unique_ptr<TMciDevice> OpenWaveDevice(const std::filesystem::path& file, TMciError& error);
// A MIDI file played on the synthesizer; its events go to the recorder's log.
std::unique_ptr<TMciDevice> OpenSequencerDevice(const std::filesystem::path& file, TMciError& error);

}  // namespace kestrando

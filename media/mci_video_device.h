#pragma once

#include <filesystem>
#include <memory>

#include "media/mci_device.h"

namespace kestrando {

// A video file played by QMediaPlayer into a QVideoSink; frames are drawn by whoever asks.
std::unique_ptr<TMciDevice> OpenVideoDevice(const std::filesystem::path& file, TMciError& error);

}  // namespace kestrando

#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace kestrando {

// A sound file as interleaved stereo at the mixing rate; nothing when it cannot be read.
std::optional<std::vector<int16_t>> DecodeWaveFile(const std::filesystem::path& path);

}  // namespace kestrando

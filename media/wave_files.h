#pragma once

#include <string_view>

namespace kestrando {

// Plays a wave file (in SoundFolder, ".wav" by default): to its end without pumping, or
// asynchronously so that the program goes on meanwhile. An empty name stops the wave that plays
// (nothing when asynchronous). A missing file is error 4866 with the expanded name.
void PlayWaveFile(std::string_view name, bool asynchronous);

}  // namespace kestrando

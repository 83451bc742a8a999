#pragma once

#include <cstddef>
#include <string_view>

namespace kestrando {

// Whether the first bytes of a file are those of a video container the player may read: AVI,
// MPEG program or transport stream, MP4 and QuickTime, Matroska and WebM, Ogg, ASF. Anything
// else (a playlist, a concatenation list) could make the decoder open other files or addresses.
bool IsVideoContainer(std::string_view head);

// How many first bytes IsVideoContainer looks at.
constexpr std::size_t VideoContainerHeadSize = 189;

}  // namespace kestrando

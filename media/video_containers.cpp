#include "media/video_containers.h"

namespace kestrando {

namespace {

using namespace std::string_view_literals;

// An MPEG transport stream: packets of 188 bytes, each beginning with a sync byte.
constexpr std::size_t TransportPacket = 188;

}  // namespace

bool IsVideoContainer(std::string_view head)
{
    const auto at = [head](std::size_t offset, std::string_view bytes) {
        return head.size() >= offset + bytes.size() && head.substr(offset, bytes.size()) == bytes;
    };
    return (at(0, "RIFF") && at(8, "AVI ")) || at(0, "\x00\x00\x01\xBA"sv) || at(0, "\x00\x00\x01\xB3"sv) ||
           (at(0, "\x47") && at(TransportPacket, "\x47")) || at(4, "ftyp") || at(4, "moov") ||
           at(0, "\x1A\x45\xDF\xA3") || at(0, "OggS") || at(0, "\x30\x26\xB2\x75\x8E\x66\xCF\x11");
}

}  // namespace kestrando

/*
 * Builds small media files in memory as byte strings, so the tests need no files of their own.
 * ClipAvi works from the inside out: PutLittle writes the fields, Chunk puts an identifier and a
 * length in front, and List adds a list type, so each inner part is complete before its size is
 * taken. The results contain zero bytes and must be written by size, not as C strings.
 */
#pragma once
// Media files that the tests make: a short video and a MIDI tune.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

namespace kestrando {

namespace test_support {

// Writes the lowest byte first: 300 in two bytes comes out as 2C 01. At most 4 bytes may be asked
// for, since a shift by 32 or more is undefined.
inline void PutLittle(std::string& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out += char((value >> (8 * i)) & 0xFF);
}

// The length covers the data alone, without the 8 header bytes or the padding. Five bytes of data
// are stored with length 5 and one zero after them, 14 bytes in all. The id must have four
// characters.
inline std::string Chunk(const std::string& id, const std::string& data)
{
    std::string chunk = id;
    PutLittle(chunk, uint32_t(data.size()), 4);
    chunk += data;
    if (data.size() % 2)
        chunk += '\0';
    return chunk;
}

inline std::string List(const std::string& type, const std::string& data) { return Chunk("LIST", type + data); }

// An uncompressed 64 x 48 AVI of 32-bit frames: ten solid colours at 10 frames a second.
inline std::string ClipAvi()
{
    constexpr uint32_t width = 64;
    constexpr uint32_t height = 48;
    constexpr uint32_t frames = 10;
    constexpr uint32_t frameBytes = width * height * 4;
    std::string avih;
    // 100000 is the microseconds per frame, which has to agree with the rate of 10 over a scale of
    // 1 in the stream header. The flag 0x10 announces the index appended at the end.
    for (uint32_t v : {100000u, frameBytes * 10, 0u, 0x10u, frames, 0u, 1u, frameBytes, width, height, 0u, 0u, 0u, 0u})
        PutLittle(avih, v, 4);
    std::string strh = "vidsDIB ";
    for (uint32_t v : {0u, 0u, 0u, 1u, 10u, 0u, frames, frameBytes, 0xFFFFFFFFu, 0u})
        PutLittle(strh, v, 4);
    for (uint32_t v : {0u, 0u, width, height})
        PutLittle(strh, v, 2);
    // These fields add up to the 40 bytes that the first of them states.
    std::string strf;
    for (auto [v, n] : std::initializer_list<std::pair<uint32_t, int>>{{40, 4},
                                                                       {width, 4},
                                                                       {height, 4},
                                                                       {1, 2},
                                                                       {32, 2},
                                                                       {0, 4},
                                                                       {frameBytes, 4},
                                                                       {0, 4},
                                                                       {0, 4},
                                                                       {0, 4},
                                                                       {0, 4}})
        PutLittle(strf, v, n);
    const std::string header =
        List("hdrl", Chunk("avih", avih) + List("strl", Chunk("strh", strh) + Chunk("strf", strf)));
    constexpr std::array<uint32_t, frames> colours = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x00FFFF,
                                                      0xFF00FF, 0x800000, 0x008000, 0x000080, 0xC86432};
    std::string movi;
    std::string index;
    // Index offsets count from the "movi" type word, so the first frame is at 4 and the second at
    // 4 + 8 + 12288 = 12300.
    uint32_t offset = 4;
    for (uint32_t colour : colours) {
        std::string pixels;
        // The bytes come out as blue, green, red and FF, so the red 0xFF0000 becomes 00 00 FF FF.
        for (uint32_t p = 0; p < width * height; ++p)
            PutLittle(pixels, colour | 0xFF000000u, 4);
        const std::string chunk = Chunk("00db", pixels);
        index += "00db";
        for (uint32_t v : {0x10u, offset, frameBytes})
            PutLittle(index, v, 4);
        offset += uint32_t(chunk.size());
        movi += chunk;
    }
    const std::string body = "AVI " + header + List("movi", movi) + Chunk("idx1", index);
    return Chunk("RIFF", body);
}

// A MIDI file: program 19, then one note 52 for half a second.
inline std::string TuneMidi()
{
    // Written as single characters because a zero byte would end a string literal. The wait before
    // the note ends is 83 60, which is 3 * 128 + 96 = 480 ticks. That equals the 01 E0 ticks per
    // quarter note in the header, and at the default tempo of 120 a quarter lasts half a second.
    const std::string track = {'\x00', '\xC0', '\x13', '\x00', '\x90', '\x34', '\x7F', '\x83',
                               '\x60', '\x80', '\x34', '\x40', '\x00', '\xFF', '\x2F', '\x00'};
    const std::string header = {'\0', '\0', '\0', '\x06', '\0', '\0', '\0', '\x01', '\x01', '\xE0'};
    // Only the lowest length byte is filled in, so the track, now 16 bytes, must stay below 256.
    const std::string length = {'\0', '\0', '\0', char(track.size())};
    return "MThd" + header + "MTrk" + length + track;
}

}  // namespace test_support

}  // namespace kestrando

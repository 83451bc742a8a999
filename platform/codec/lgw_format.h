#pragma once

// The walk of image files (".lgw", also the clipboard format "lgw"): a 16-bit
// phase count, the phase entries and an optional comment of up to 8 bytes.
// Entries are short (16-bit size, 8-bit hot spot) until a switch word 0 where
// a size is expected; from there every entry is long (32-bit size, 16-bit hot
// spot). An entry holds its header, a colour BMP and an optional mask BMP.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/codec/byte_streams.h"

namespace kestrando {

constexpr size_t LgwCommentLength = 8;

struct TLgwEntry {
    uint64_t Start = 0;  // its size field; after the switch word for the first long entry
    uint64_t Size = 0;   // bytes from Start
    int16_t HotX = 0;
    int16_t HotY = 0;
    uint8_t Width = 0;
    uint8_t Height = 0;
    uint64_t BitmapStart = 0;
    uint32_t BitmapSize = 0;
    uint64_t MaskSize = 0;

    uint64_t End() const { return Start + Size; }
};

class TLgwReader {
public:
    explicit TLgwReader(TByteReader& in) : FIn(in) { }

    // The phase count at the start; an empty file counts 0. False on a short
    // read.
    bool ReadCount(uint16_t& count);
    // The entry at the reader's position, which is left at its colour BMP.
    // False on a short read or sizes that do not fit the entry or the file.
    bool ReadEntry(TLgwEntry& entry);
    // Skips n entries from the reader's position.
    bool SkipEntries(unsigned n);
    // The bytes after the entries read so far, at most 8.
    std::string ReadComment();

private:
    TByteReader& FIn;
    bool FLong = false;
};

class TLgwWriter {
public:
    explicit TLgwWriter(TByteWriter& out) : FOut(out) { }

    // The count placeholder at the writer's position, the start of the file.
    bool Begin();
    // The switch word when this phase needs the long form, then the entry's
    // size, header and bitmap-size placeholders; the colour BMP and the mask
    // follow at the writer's position.
    bool BeginEntry(int hotX, int hotY, int width, int height);
    // Writes back the bitmap size and the entry size; the writer is left at
    // the end.
    bool EndEntry(uint32_t bitmapSize);
    // Writes back the phase count.
    bool WriteCount(uint16_t count);
    bool WriteComment(std::string_view comment);

    bool Long() const { return FLong; }

private:
    TByteWriter& FOut;
    bool FLong = false;
    uint64_t FFileStart = 0;
    uint64_t FEntryStart = 0;
};

}  // namespace kestrando

#include "platform/codec/lgw_format.h"

#include <array>

namespace kestrando {

namespace {

constexpr uint64_t ShortHeader = 8;
constexpr uint64_t LongHeader = 14;

bool NeedsLongForm(int hotX, int hotY, int width, int height)
{
    return hotX < -127 || hotX > 127 || hotY < -127 || hotY > 127 || width > 64 || height > 64;
}

}  // namespace

bool TLgwReader::ReadCount(uint16_t& count)
{
    count = 0;
    FLong = false;
    if (FIn.Size() == 0)
        return true;
    std::array<uint8_t, 2> word;
    if (!FIn.Seek(0) || !FIn.ReadExactly(word))
        return false;
    count = Get16(word.data());
    return true;
}

bool TLgwReader::ReadEntry(TLgwEntry& entry)
{
    std::array<uint8_t, 4> field{};
    entry.Start = FIn.Position();
    if (!FLong) {
        if (!FIn.ReadExactly(std::span(field).first(2)))
            return false;
        entry.Size = Get16(field.data());
        if (entry.Size == 0) {
            FLong = true;
            entry.Start = FIn.Position();
        }
    }
    if (FLong) {
        if (!FIn.ReadExactly(field))
            return false;
        entry.Size = Get32(field.data());
    }
    std::array<uint8_t, 10> header;
    const auto fields = std::span(header).first(FLong ? 10 : 6);
    if (!FIn.ReadExactly(fields))
        return false;
    if (FLong) {
        entry.HotX = int16_t(Get16(&header[0]));
        entry.HotY = int16_t(Get16(&header[2]));
        entry.Width = header[4];
        entry.Height = header[5];
        entry.BitmapSize = Get32(&header[6]);
    } else {
        entry.HotX = int8_t(header[0]);
        entry.HotY = int8_t(header[1]);
        entry.Width = header[2];
        entry.Height = header[3];
        entry.BitmapSize = Get16(&header[4]);
    }
    const uint64_t headerSize = FLong ? LongHeader : ShortHeader;
    entry.BitmapStart = FIn.Position();
    if (entry.Size < headerSize + entry.BitmapSize || entry.End() > FIn.Size())
        return false;
    entry.MaskSize = entry.Size - headerSize - entry.BitmapSize;
    return true;
}

bool TLgwReader::SkipEntries(unsigned n)
{
    for (unsigned k = 0; k < n; ++k) {
        TLgwEntry entry;
        if (!ReadEntry(entry) || !FIn.Seek(entry.End()))
            return false;
    }
    return true;
}

std::string TLgwReader::ReadComment()
{
    std::array<uint8_t, LgwCommentLength> text{};
    const size_t n = FIn.Read(text);
    return std::string(reinterpret_cast<const char*>(text.data()), n);
}

bool TLgwWriter::Begin()
{
    FLong = false;
    FFileStart = FOut.Position();
    const std::array<uint8_t, 2> placeholder{};
    return FOut.Write(placeholder);
}

bool TLgwWriter::BeginEntry(int hotX, int hotY, int width, int height)
{
    if (!FLong && NeedsLongForm(hotX, hotY, width, height)) {
        const std::array<uint8_t, 2> switchWord{};
        if (!FOut.Write(switchWord))
            return false;
        FLong = true;
    }
    FEntryStart = FOut.Position();
    std::array<uint8_t, LongHeader> header{};
    if (FLong) {
        Put16(&header[4], uint16_t(int16_t(hotX)));
        Put16(&header[6], uint16_t(int16_t(hotY)));
        header[8] = uint8_t(width);
        header[9] = uint8_t(height);
    } else {
        header[2] = uint8_t(int8_t(hotX));
        header[3] = uint8_t(int8_t(hotY));
        header[4] = uint8_t(width);
        header[5] = uint8_t(height);
    }
    return FOut.Write(std::span(header).first(FLong ? LongHeader : ShortHeader));
}

bool TLgwWriter::EndEntry(uint32_t bitmapSize)
{
    const uint64_t end = FOut.Position();
    const uint64_t size = end - FEntryStart;
    std::array<uint8_t, 4> field{};
    if (FLong) {
        Put32(field.data(), bitmapSize);
        if (!FOut.Seek(FEntryStart + 10) || !FOut.Write(field))
            return false;
        Put32(field.data(), uint32_t(size));
        if (!FOut.Seek(FEntryStart) || !FOut.Write(field))
            return false;
    } else {
        if (size > 0xFFFF || bitmapSize > 0xFFFF)
            return false;
        Put16(field.data(), uint16_t(bitmapSize));
        if (!FOut.Seek(FEntryStart + 6) || !FOut.Write(std::span(field).first(2)))
            return false;
        Put16(field.data(), uint16_t(size));
        if (!FOut.Seek(FEntryStart) || !FOut.Write(std::span(field).first(2)))
            return false;
    }
    return FOut.Seek(end);
}

bool TLgwWriter::WriteCount(uint16_t count)
{
    const uint64_t end = FOut.Position();
    std::array<uint8_t, 2> field;
    Put16(field.data(), count);
    return FOut.Seek(FFileStart) && FOut.Write(field) && FOut.Seek(end);
}

bool TLgwWriter::WriteComment(std::string_view comment)
{
    const std::string_view text = comment.substr(0, LgwCommentLength);
    return FOut.Write(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

}  // namespace kestrando

/*
 * Memory buffers and C streams are put behind the same reader and writer interfaces, so codecs
 * need not know where their bytes live. The memory classes track their own position, while the
 * file classes leave it to the stream, which they borrow. The opening functions return the owning
 * pointer, and it has to outlive any reader or writer built on it.
 */
#include "platform/codec/byte_streams.h"

#include <algorithm>
#include <cstring>

#include "native/os_paths.h"

namespace kestrando {

size_t TMemoryReader::Read(std::span<uint8_t> into)
{
    // Read and Seek keep the position at or below the size, so the subtraction cannot wrap. A
    // short count means the end was reached.
    const size_t n = std::min(into.size(), FBytes.size() - FPosition);
    if (n != 0)
        std::memcpy(into.data(), FBytes.data() + FPosition, n);
    FPosition += n;
    return n;
}

bool TMemoryReader::Seek(uint64_t position)
{
    if (position > FBytes.size())
        return false;
    FPosition = size_t(position);
    return true;
}

bool TMemoryWriter::Write(std::span<const uint8_t> bytes)
{
    // Grows only by what is missing: at position 8 of 10 bytes, writing 4 overwrites 2 and extends
    // the buffer to 12.
    if (FPosition + bytes.size() > FBytes.size())
        FBytes.resize(FPosition + bytes.size());
    std::copy(bytes.begin(), bytes.end(), FBytes.begin() + std::ptrdiff_t(FPosition));
    FPosition += bytes.size();
    return true;
}

bool TMemoryWriter::Seek(uint64_t position)
{
    // The end itself is allowed, but nothing beyond it, so a write never leaves a gap.
    if (position > FBytes.size())
        return false;
    FPosition = size_t(position);
    return true;
}

TFilePointer OpenFileForReading(std::string_view name)
{
    const auto path = OsPath(name);
    return TFilePointer(path ? std::fopen(path->c_str(), "rb") : nullptr);
}

TFilePointer OpenFileForWriting(std::string_view name, bool append)
{
    const auto path = OsPath(name);
    if (!path)
        return {};
    // Append mode creates a missing file and keeps an existing one, but sends each write to the
    // end whatever the position. "r+b" obeys seeks but needs the file to exist, so both steps are
    // required.
    TFilePointer file(std::fopen(path->c_str(), append ? "ab" : "wb"));
    // freopen closes the old stream even when it fails, so ownership is released to it first.
    if (file && append) {
        // Reopened for update so that placeholders can be written back.
        file.reset(std::freopen(path->c_str(), "r+b", file.release()));
        if (file && std::fseek(file.get(), 0, SEEK_END) != 0)
            file.reset();
    }
    return file;
}

TFileReader::TFileReader(std::FILE* file) : FFile(file)
{
    // The size is measured once, and the stream is put back where the caller had it. It counts
    // from the start of the file, as the positions given to Seek do.
    const long start = std::ftell(file);
    if (start >= 0 && std::fseek(file, 0, SEEK_END) == 0) {
        const long end = std::ftell(file);
        FSize = end > 0 ? uint64_t(end) : 0;
        std::fseek(file, start, SEEK_SET);
    }
}

size_t TFileReader::Read(std::span<uint8_t> into) { return std::fread(into.data(), 1, into.size(), FFile); }

uint64_t TFileReader::Position() const
{
    const long at = std::ftell(FFile);
    return at > 0 ? uint64_t(at) : 0;
}

bool TFileReader::Seek(uint64_t position)
{
    return position <= FSize && std::fseek(FFile, long(position), SEEK_SET) == 0;
}

bool TFileWriter::Write(std::span<const uint8_t> bytes)
{
    // An empty block succeeds without touching the stream.
    return bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), FFile) == bytes.size();
}

uint64_t TFileWriter::Position() const
{
    const long at = std::ftell(FFile);
    return at > 0 ? uint64_t(at) : 0;
}

bool TFileWriter::Seek(uint64_t position) { return std::fseek(FFile, long(position), SEEK_SET) == 0; }

uint64_t TFileWriter::Size() const
{
    const long at = std::ftell(FFile);
    // Measuring moves the stream to its end, so the old position is restored before returning.
    if (at < 0 || std::fseek(FFile, 0, SEEK_END) != 0)
        return 0;
    const long end = std::ftell(FFile);
    std::fseek(FFile, at, SEEK_SET);
    return end > 0 ? uint64_t(end) : 0;
}

bool ReadHugeBlock(TByteReader& file, std::span<uint8_t> block) { return file.ReadExactly(block); }

bool WriteHugeBlock(TByteWriter& file, std::span<const uint8_t> block) { return file.Write(block); }

}  // namespace kestrando

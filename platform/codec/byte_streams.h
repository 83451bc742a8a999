#pragma once

// Positioned byte input and output over a file or a block of memory. The BMP
// and image-file codecs read and write through these, so the same code serves
// files, clipboard data and fuzzing.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace kestrando {

class TByteReader {
public:
    virtual ~TByteReader() = default;
    // The bytes read, fewer at the end or on an error.
    virtual size_t Read(std::span<uint8_t> into) = 0;
    virtual uint64_t Position() const = 0;
    // False beyond the end.
    virtual bool Seek(uint64_t position) = 0;
    virtual uint64_t Size() const = 0;

    uint64_t Left() const { return Size() > Position() ? Size() - Position() : 0; }
    bool ReadExactly(std::span<uint8_t> into) { return Read(into) == into.size(); }
};

class TByteWriter {
public:
    virtual ~TByteWriter() = default;
    virtual bool Write(std::span<const uint8_t> bytes) = 0;
    virtual uint64_t Position() const = 0;
    // May go back over what was written; false beyond the end.
    virtual bool Seek(uint64_t position) = 0;
    virtual uint64_t Size() const = 0;
};

class TMemoryReader final : public TByteReader {
public:
    explicit TMemoryReader(std::span<const uint8_t> bytes) : FBytes(bytes) { }
    size_t Read(std::span<uint8_t> into) override;
    uint64_t Position() const override { return FPosition; }
    bool Seek(uint64_t position) override;
    uint64_t Size() const override { return FBytes.size(); }

private:
    std::span<const uint8_t> FBytes;
    size_t FPosition = 0;
};

class TMemoryWriter final : public TByteWriter {
public:
    bool Write(std::span<const uint8_t> bytes) override;
    uint64_t Position() const override { return FPosition; }
    bool Seek(uint64_t position) override;
    uint64_t Size() const override { return FBytes.size(); }
    const std::vector<uint8_t>& Bytes() const { return FBytes; }

private:
    std::vector<uint8_t> FBytes;
    size_t FPosition = 0;
};

struct TFileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using TFilePointer = std::unique_ptr<std::FILE, TFileCloser>;

// A file opened by its program file name; empty when it cannot be opened.
TFilePointer OpenFileForReading(std::string_view name);
// Created or truncated (append false), or opened for writing at its end
// (append true, created when missing).
TFilePointer OpenFileForWriting(std::string_view name, bool append);

class TFileReader final : public TByteReader {
public:
    explicit TFileReader(std::FILE* file);
    size_t Read(std::span<uint8_t> into) override;
    uint64_t Position() const override;
    bool Seek(uint64_t position) override;
    uint64_t Size() const override { return FSize; }

private:
    std::FILE* FFile;
    uint64_t FSize = 0;
};

class TFileWriter final : public TByteWriter {
public:
    explicit TFileWriter(std::FILE* file) : FFile(file) { }
    bool Write(std::span<const uint8_t> bytes) override;
    uint64_t Position() const override;
    bool Seek(uint64_t position) override;
    uint64_t Size() const override;

private:
    std::FILE* FFile;
};

// Plain block moves; false on the first error.
bool ReadHugeBlock(TByteReader& file, std::span<uint8_t> block);
bool WriteHugeBlock(TByteWriter& file, std::span<const uint8_t> block);

// Little-endian fields.
inline uint16_t Get16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
inline uint32_t Get32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
inline void Put16(uint8_t* p, uint16_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
inline void Put32(uint8_t* p, uint32_t v)
{
    Put16(p, uint16_t(v));
    Put16(p + 2, uint16_t(v >> 16));
}

}  // namespace kestrando

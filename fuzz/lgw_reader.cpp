// The image-file walk over the input: the first phase and the count come from
// its first two bytes, the file from the rest; every entry's bitmaps are
// decoded as the phase reader does, then the table and preview walks run.

#include <cstdint>

#include "platform/codec/dib.h"
#include "platform/codec/lgw_format.h"

namespace kestrando {
namespace {

constexpr uint64_t FuzzMaxPixels = uint64_t(1) << 20;

void ReadPhases(TByteReader& in, unsigned first, unsigned count)
{
    TLgwReader reader(in);
    uint16_t phases = 0;
    if (!reader.ReadCount(phases) || (phases != 0 && first >= phases))
        return;
    if (!reader.SkipEntries(phases == 0 ? 0 : first))
        return;
    TDibReadOptions options;
    options.MaxPixels = FuzzMaxPixels;
    for (unsigned k = 0; k < count && first + k < phases; ++k) {
        TLgwEntry entry;
        if (!reader.ReadEntry(entry) || !ReadDib(in, options))
            return;
        if (entry.MaskSize != 0 && !ReadDib(in, options))
            return;
        if (!in.Seek(entry.End()))
            return;
    }
    reader.ReadComment();
}

}  // namespace
}  // namespace kestrando

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace kestrando;
    if (size < 2)
        return 0;
    const unsigned first = data[0], count = data[1];
    TMemoryReader file(std::span(data + 2, size - 2));
    ReadPhases(file, first, count);
    TMemoryReader table(std::span(data + 2, size - 2));
    ReadPhases(table, 0, 250);
    return 0;
}

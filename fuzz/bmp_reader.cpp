// Two BMPs read in a row from the input; each one read is written again and
// must read back to the same pixels.

#include <cstdint>
#include <cstdlib>

#include "platform/codec/dib.h"

namespace kestrando {
namespace {

constexpr uint64_t FuzzMaxPixels = uint64_t(4) << 20;

void CheckRewrite(const TDib& dib)
{
    TMemoryWriter writer;
    if (WriteDib(writer, dib, {dib.Mono ? 1u : 24u, false}) == 0)
        std::abort();
    TMemoryReader reader(writer.Bytes());
    const auto back = ReadDib(reader);
    if (!back || back->Width != dib.Width || back->Height != dib.Height || back->Pixels != dib.Pixels ||
        reader.Position() != writer.Bytes().size())
        std::abort();
}

}  // namespace
}  // namespace kestrando

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace kestrando;
    TMemoryReader reader(std::span(data, size));
    TDibReadOptions options;
    options.CorrectBmp = size % 2 == 1;
    options.MaxPixels = FuzzMaxPixels;
    for (int n = 0; n < 2; ++n) {
        const auto dib = ReadDib(reader, options);
        if (!dib)
            break;
        CheckRewrite(*dib);
    }
    return 0;
}

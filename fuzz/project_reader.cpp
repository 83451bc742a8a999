// The bytes of a project file loaded as loadlibrary, the start-up project and a tolerant load
// take it, and read by the preview and information readers; the workspace and the settings are
// reset after each input. Image phases are decoded without bitmaps of their own; the values
// and property lists loaded are printed. The numbered pictures a save carries over are taken.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "files/project/project_preview.h"
#include "files/project/project_reader.h"
#include "files/project/project_writer.h"
#include "fuzz/support/fuzz_interpreter.h"
#include "interpreter/heap/objects.h"
#include "interpreter/output/printer.h"
#include "interpreter/values/word_tree.h"
#include "interpreter/workspace/workspace.h"
#include "platform/codec/dib.h"

namespace kestrando {

namespace {

TValue ReadPhase(std::string_view bytes, bool mask, size_t& used)
{
    TMemoryReader in(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    TDibReadOptions options;
    options.MaxPixels = 255 * 255;
    const auto colour = ReadDib(in, options);
    if (!colour || (mask && !ReadDib(in, options)))
        return Nil;
    used = size_t(in.Position());
    const TValue phase = MakeImageHolder(0, 0);
    ImagePhase(phase).Width = uint16_t(colour->Width);
    ImagePhase(phase).Height = uint16_t(colour->Height);
    return phase;
}

// Each slot is read after the print before it, which may have moved what it holds.
void PrintLoaded()
{
    WordTreeWalk(WordTreeRoot, [](TValue symbol) {
        if (Symbol(symbol).Value != Nil)
            PrintValue(Symbol(symbol).Value, true);
        if (Symbol(symbol).PropertyList != Nil)
            PrintValue(Symbol(symbol).PropertyList, true);
        PutNewline();
    });
}

}  // namespace

}  // namespace kestrando

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace kestrando;
    StartFuzzInterpreter(size);
    static bool started = (KeepPrimitivesInMemory(), ProjectImageHooks.ReadPhase = ReadPhase, true);
    (void)started;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string caption, title, description;
    for (const int previewSize : {1, 2})
        ReadProjectPreviewBytes(bytes, caption, 0xC0C0C0, previewSize);
    ReadProjectInfoBytes(bytes, title, description);
    WithRecoveryPoint([&] { NumberedPictures(bytes, 64); });
    for (const uint8_t mode :
         {uint8_t(ProjectBury | ProjectMerge), ProjectSettings, uint8_t(ProjectSettings | ProjectTolerant)}) {
        WithRecoveryPoint([&] {
            LoadProjectBytes(bytes, "fuzzed.lgp", mode, 0);
            PrintLoaded();
        });
        WithRecoveryPoint([] { EraseAll(true); });
    }
    return 0;
}

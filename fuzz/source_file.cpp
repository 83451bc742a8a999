// The bytes of a source file loaded as load loads it: definitions are made and the other lines
// run with the primitives kept in memory.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz/support/fuzz_interpreter.h"
#include "interpreter/io/folders.h"
#include "interpreter/io/source_loading.h"
#include "interpreter/workspace/workspace.h"
#include "native/file_names.h"
#include "native/os_paths.h"

namespace kestrando {
namespace {

namespace fs = std::filesystem;

// The program folder of the run, removed at exit.
struct TFuzzFolder {
    fs::path Root = fs::temp_directory_path() / ("kestrando-fuzz-" + std::to_string(::getpid()));
    TFuzzFolder()
    {
        fs::create_directories(Root / "projects");
        BaseFolder = NameFromOsPath(Root);
        InitFolderPaths();
    }
    ~TFuzzFolder()
    {
        std::error_code ignored;
        fs::remove_all(Root, ignored);
    }
};

}  // namespace
}  // namespace kestrando

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace kestrando;
    StartFuzzInterpreter(size);
    static bool kept = (KeepPrimitivesInMemory(), true);
    static TFuzzFolder folder;
    (void)kept;
    {
        std::ofstream file(folder.Root / "projects" / "fuzzed.lgo", std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    WithRecoveryPoint([] { LoadSourceFile("fuzzed"); });
    WithRecoveryPoint([] { EraseAll(false); });
    return 0;
}

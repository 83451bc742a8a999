// A typed line, with the lines that a tilde continues it on, read into a list; the same bytes
// read as a string.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/support/fuzz_interpreter.h"
#include "interpreter/heap/roots.h"
#include "interpreter/reader/reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace kestrando;
    StartFuzzInterpreter(size);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    TypeLines(text);
    WithRecoveryPoint([] { LocalRoot line = ReadAndParseLine(); });
    WithRecoveryPoint([text] { LocalRoot line = ParseBuffer(text); });
    return 0;
}

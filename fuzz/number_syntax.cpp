// The number syntax: a word's text read as an integer, a real and a number, and the word as a
// number atom again.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/support/fuzz_interpreter.h"
#include "interpreter/heap/roots.h"
#include "interpreter/values/number_atoms.h"
#include "interpreter/values/number_parse.h"
#include "interpreter/values/words.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace kestrando;
    StartFuzzInterpreter(size);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    IsNumberText(text);
    int32_t n = 0;
    ReadLongint(text, n);
    long double x = 0;
    ReadReal(text, x);
    TNumberBuffer number{};
    TextToNumber(text, number);
    WithRecoveryPoint([text] {
        LocalRoot word = MakeWord(text);
        TNumberBuffer value{};
        if (WordToNumber(word, value)) {
            LocalRoot atom = NumberToAtom(value);
            AtomToNumber(atom);
            FormatNumber(atom, false);
            FormatNumber(atom, true);
        }
        IsNumber(word);
    });
    return 0;
}

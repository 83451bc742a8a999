// A line read, printed in readable form and read again gives an equal list.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/support/fuzz_interpreter.h"
#include "interpreter/base/error_state.h"
#include "interpreter/heap/objects.h"
#include "interpreter/heap/roots.h"
#include "interpreter/output/output_channels.h"
#include "interpreter/output/printer.h"
#include "interpreter/reader/reader.h"
#include "interpreter/values/list_building.h"
#include "interpreter/values/value_predicates.h"
#include "interpreter/values/words.h"

namespace kestrando {
namespace {

// Catches what PrintValue writes between the two capture calls. Only the failure message uses it;
// the text that is read again comes from ReadableItems.
std::string Shown(TValue list)
{
    BeginPrintCapture();
    PrintValue(list, true);
    return EndPrintCapture();
}

std::string ReadableItems(TValue list)
{
    // SavedLineLength is zeroed before printing, so the text starts at the front of
    // SavedLineBuffer and its length is the count of bytes printed. The channel is then set to
    // DestinationText, whatever it was on entry.
    OutputChannel = DestinationSavedLine | ChannelReadable;
    SavedLineLength = 0;
    PrintListItems(list);
    OutputChannel = DestinationText;
    return std::string(SavedLineBuffer, SavedLineLength);
}

// The list syntax cannot write an empty word inside a list (a backslash at the end of a line
// reads as one).
bool HoldsEmptyWord(TValue list)
{
    // Nested lists wait in a vector instead of being recursed into, so deep nesting uses no native
    // stack.
    std::vector<TValue> open{list};
    while (!open.empty()) {
        TValue cell = open.back();
        open.pop_back();
        for (; cell != Nil && Cell(cell).First != Nil; cell = Cell(cell).Rest) {
            const TValue item = Cell(cell).First;
            if (IsList(item))
                open.push_back(item);
            else if (IsWord(item) && WordLength(item) == 0)
                return true;
        }
    }
    return false;
}

void RoundTrip(std::string_view text)
{
    LocalRoot first = ParseBuffer(text);
    // An error in the first reading only ends the run, as the input need not be valid Logo.
    if (ErrorCode != 0 || first == Nil || HoldsEmptyWord(first))
        return;
    const std::string printed = ReadableItems(first);
    if (printed.size() >= TextBufferLimit)
        return;
    LocalRoot second = ParseBuffer(printed);
    // From here an error is a failure just as a difference is, because the interpreter printed
    // this text itself. The abort makes the fuzzer keep the input.
    if (ErrorCode != 0 || !EqualValues(first, second)) {
        std::fprintf(stderr, "read %s, printed \"%s\", read again %s (error %u)\n", Shown(first).c_str(),
                     printed.c_str(), Shown(second).c_str(), unsigned{ErrorCode});
        std::abort();
    }
}

}  // namespace
}  // namespace kestrando

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace kestrando;
    StartFuzzInterpreter(size);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    WithRecoveryPoint([text] { RoundTrip(text); });
    return 0;
}

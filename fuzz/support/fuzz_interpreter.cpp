/*
 * Brings the interpreter up once per process over a console that throws output away, and runs each
 * piece of work under a catch frame with a deadline. StartFuzzInterpreter must come first, as it
 * starts the heap and installs the console. TypeLines fills the queue that ReadLineEditor empties,
 * and WithRecoveryPoint sets the deadline that KeyPressed checks. KeepPrimitivesInMemory puts two
 * wrappers into the dispatch table, and InKeptDispatcher tells the internal error hook whether one
 * of them is there to catch its exception.
 */
#include "fuzz/support/fuzz_interpreter.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>
#include <string_view>

#include "interpreter/base/error_codes.h"
#include "interpreter/base/error_state.h"
#include "interpreter/base/fatal_errors.h"
#include "interpreter/errors/error_context.h"
#include "interpreter/heap/catch_frame.h"
#include "interpreter/heap/regions.h"
#include "interpreter/heap/roots.h"
#include "interpreter/heap/value_stack.h"
#include "interpreter/host/console_service.h"
#include "interpreter/startup/interpreter_startup.h"
#include "interpreter/vocabulary/primitive_table.h"
#include "texts/error_texts.h"
#include "texts/ui_strings.h"

namespace kestrando {
namespace {

// The internal error of a primitive that no dispatcher runs.
constexpr uint16_t UnassignedPrimitiveError = 25;
constexpr auto WorkLimit = std::chrono::seconds(1);
constexpr size_t StressLimit = 256;

// The text window: output is dropped, typed lines come from Typed, and the stop key is pressed
// once the deadline has passed.
class TFuzzConsole final : public TConsoleService {
public:
    std::deque<std::string> Typed;
    std::chrono::steady_clock::time_point Deadline = std::chrono::steady_clock::time_point::max();

    uint16_t ReadKeyCode() override { return 13; }
    bool KeyPressed() override
    {
        // The stop is cooperative: the code is set when the interpreter polls for a key, so work
        // that does not poll runs on past its deadline.
        if (std::chrono::steady_clock::now() > Deadline)
            ErrorCode = StopErrorCode;
        return false;
    }
    void DropMouseRest() override { }
    void ClearText() override { }
    void GotoXY(int, int) override { }
    int WhereX() const override { return 1; }
    int WhereY() const override { return 1; }
    int Columns() const override { return 80; }
    int Rows() const override { return 25; }
    void SetTextAttr(uint8_t) override { }
    uint8_t GetTextAttr() const override { return 0; }
    void HighlightOn() override { }
    void HighlightOff() override { }
    void Write(std::string_view) override { }
    std::string ReadLine(std::size_t) override { return "\r\n"; }
    std::string ReadLineEditor(std::string_view, bool, bool) override
    {
        if (Typed.empty())
            return {};
        std::string line = std::move(Typed.front());
        Typed.pop_front();
        return line;
    }
    void ClearTypeAhead() override { }
    void RestartInputLine() override { }
    bool LineEditorHasSelection() const override { return false; }
    std::string GetClipboardText(std::size_t) override { return {}; }
    bool PutClipboardText(std::string_view) override { return false; }
    void PumpMessages() override { }
    void WaitForMessages() override { }
};

TFuzzConsole Console;

// The table as it was before KeepPrimitivesInMemory replaced it. That function may run only once
// per process: a second call would copy the wrappers here, and KeptPrimitive would then call
// itself without end.
std::array<TPrimitiveDispatcher, PrimitiveTableSize> MemoryDispatchers;
// True while a kept dispatcher runs: an unassigned primitive then fails with a Logo error.
bool InKeptDispatcher = false;
struct TUnassigned { };

void ThrowForUnassigned(uint16_t code)
{
    // The exception is thrown only while KeptPrimitive is on the stack to catch it. Any other
    // internal error ends the process with its code on stderr.
    if (InKeptDispatcher && code == UnassignedPrimitiveError)
        throw TUnassigned{};
    std::fprintf(stderr, "internal error %u\n", static_cast<unsigned>(code));
    std::abort();
}

TValue RefusedPrimitive(uint16_t, uint8_t count)
{
    // The inputs are popped although they are not used, so that the value stack stays level: a
    // call with count 2 takes two values off.
    for (uint8_t n = 0; n < count; ++n)
        PopValue();
    ErrorCode = NotAProcedure;
    return Nil;
}

TValue KeptPrimitive(uint16_t code, uint8_t count)
{
    // Cleared however the dispatcher is left, a jump to the recovery point included.
    struct TInKept {
        TInKept() { InKeptDispatcher = true; }
        ~TInKept() { InKeptDispatcher = false; }
    };
    try {
        // The guard is gone before the catch block runs, so the refusal is made with the flag
        // already clear.
        const TInKept inKept;
        return MemoryDispatchers[code](code, count);
    } catch (const TUnassigned&) {
        return RefusedPrimitive(code, count);
    }
}

}  // namespace

void StartFuzzInterpreter(size_t inputSize)
{
    static bool stress = false;
    static bool started = false;
    if (!started) {
        started = true;
        const char* mode = std::getenv("KESTRANDO_GC_STRESS");
        stress = mode == nullptr || std::string_view(mode) != "0";
        // The last argument 0 keeps a budget that the environment already sets. This must come
        // before InitHeap to have an effect.
        setenv("KESTRANDO_HEAP_BUDGET", "1048576", 0);
        InternalErrorDisplay = ThrowForUnassigned;
        InitUiTexts();
        InitErrorTexts();
        if (!InitHeap())
            std::abort();
        StartInterpreter();
        InstallConsoleService(&Console);
    }
    // Set on each call, not just the first, because it depends on the size of the input.
    SetCollectorStress(stress && inputSize <= StressLimit);
}

void TypeLines(std::string_view text)
{
    Console.Typed.clear();
    // The test is <= so that a final line feed yields a last empty line: "a\n" gives "a" and "",
    // and an empty text gives one empty line.
    for (size_t start = 0; start <= text.size();) {
        const size_t end = std::min(text.find('\n', start), text.size());
        Console.Typed.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
}

uint16_t WithRecoveryPoint(const std::function<void()>& work)
{
    ErrorCode = 0;
    ErrorDatum = Nil;
    FailedPrimitive = 0;
    Console.Deadline = std::chrono::steady_clock::now() + WorkLimit;
    {
        CatchFrameArming arming;
        try {
            work();
        } catch (const CatchFrame&) {
            arming.Recover();
        }
    }
    // With the deadline lifted, a later poll outside any recovery point cannot set the stop error.
    Console.Deadline = std::chrono::steady_clock::time_point::max();
    const uint16_t error = ErrorCode;
    ErrorCode = 0;
    return error;
}

void KeepPrimitivesInMemory()
{
    MemoryDispatchers = PrimitiveTable;
    for (uint16_t code = 0; code < PrimitiveTableSize; ++code) {
        const auto dispatcher = DispatcherOfCode(code);
        const bool inMemory = dispatcher == TDispatcherName::Core || dispatcher == TDispatcherName::Workspace;
        PrimitiveTable[code] = inMemory ? KeptPrimitive : RefusedPrimitive;
    }
}

}  // namespace kestrando

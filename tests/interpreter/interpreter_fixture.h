/*
 * Runs typed lines through the parser and evaluator and hands back the error code or the text they
 * wrote. SetUp prepares texts, heap and interpreter, then installs TTestConsole, which serves
 * queued input and gathers output in memory. Run is the shared path: Output wraps it and reads the
 * console, and Show wraps Output. TearDown empties the global handler tables and hooks, because
 * the next test in the same process would otherwise meet what this one installed.
 */
#pragma once
// A whole interpreter started as the program starts it, over a text window
// stand-in whose typed lines, keys, output and clipboard the test controls.

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "interpreter/base/error_state.h"
#include "interpreter/errors/error_context.h"
#include "interpreter/evaluator/error_report.h"
#include "interpreter/evaluator/evaluator.h"
#include "interpreter/heap/objects.h"
#include "interpreter/heap/regions.h"
#include "interpreter/heap/roots.h"
#include "interpreter/heap/value_stack.h"
#include "interpreter/host/console_service.h"
#include "interpreter/host/evaluator_hooks.h"
#include "interpreter/io/text_io.h"
#include "interpreter/output/output_channels.h"
#include "interpreter/output/printer.h"
#include "interpreter/primitives/arithmetic_primitives.h"
#include "interpreter/primitives/sum_primitives.h"
#include "interpreter/primitives/word_list_primitives.h"
#include "interpreter/reader/reader.h"
#include "interpreter/reader/reader_input.h"
#include "interpreter/startup/interpreter_startup.h"
#include "interpreter/values/list_building.h"
#include "interpreter/values/number_arithmetic.h"
#include "interpreter/values/number_atoms.h"
#include "interpreter/values/number_format.h"
#include "interpreter/values/typed_inputs.h"
#include "interpreter/values/value_predicates.h"
#include "interpreter/values/word_tree.h"
#include "interpreter/values/words.h"
#include "interpreter/vocabulary/core_dispatch.h"
#include "interpreter/vocabulary/file_dispatch.h"
#include "interpreter/vocabulary/primitive_names.h"
#include "interpreter/vocabulary/primitive_table.h"
#include "interpreter/workspace/code_areas.h"
#include "interpreter/workspace/logo_options.h"
#include "interpreter/workspace/procedure_definition.h"
#include "interpreter/workspace/procedure_listing.h"
#include "interpreter/workspace/property_lists.h"
#include "interpreter/workspace/templates.h"
#include "interpreter/workspace/workspace.h"
#include "texts/error_texts.h"
#include "texts/ui_strings.h"

namespace kestrando {

namespace interpreter_test {

// The text window: lines typed at the line editor (each prompt recorded),
// keys, everything written, the attribute and the clipboard.
class TTestConsole final : public TConsoleService {
public:
    // ReadLineEditor takes lines from the front; once the queue is empty it answers an empty line.
    std::deque<std::string> lines;
    std::vector<std::string> prompts;
    std::deque<uint8_t> keys;
    std::string written;
    std::optional<std::string> clipboard;
    // Counts every put, so a test can tell a second write of the same text from no write at all.
    int clipboardWrites = 0;
    uint8_t attr = 0;
    // Keeps each attribute in the order set, while attr holds just the latest one.
    std::vector<uint8_t> attributesSet;
    int typeAheadCleared = 0;
    int x = 1;
    int y = 1;
    // Runs before each write.
    std::function<void()> onWrite;

    uint16_t ReadKeyCode() override { return ReadKey(); }
    bool KeyPressed() override { return !keys.empty(); }
    void DropMouseRest() override { }
    void ClearText() override { written.clear(); }
    void GotoXY(int column, int row) override
    {
        x = column;
        y = row;
    }
    int WhereX() const override { return x; }
    int WhereY() const override { return y; }
    int Columns() const override { return 80; }
    int Rows() const override { return 25; }
    void SetTextAttr(uint8_t attribute) override
    {
        attr = attribute;
        attributesSet.push_back(attribute);
    }
    uint8_t GetTextAttr() const override { return attr; }
    void HighlightOn() override { }
    void HighlightOff() override { }
    void Write(std::string_view text) override
    {
        // The hook sees written as it was before this text is added.
        if (onWrite)
            onWrite();
        written += text;
    }
    // Takes nothing from lines and records no prompt; only ReadLineEditor does both.
    std::string ReadLine(std::size_t) override { return {}; }
    std::string ReadLineEditor(std::string_view prompt, bool, bool) override
    {
        // Recorded before the queue is checked, so a prompt counts even when no line is left to
        // answer it.
        prompts.emplace_back(prompt);
        if (lines.empty())
            return {};
        // A copy is needed, since pop_front destroys the string that front refers to.
        std::string line = lines.front();
        lines.pop_front();
        return line;
    }
    void ClearTypeAhead() override { ++typeAheadCleared; }
    void RestartInputLine() override { }
    bool LineEditorHasSelection() const override { return false; }
    // A clipboard never filled reads as empty text, and size cuts a longer one: "abc" with size 2
    // gives "ab".
    std::string GetClipboardText(std::size_t size) override { return clipboard.value_or("").substr(0, size); }
    bool PutClipboardText(std::string_view text) override
    {
        clipboard = std::string(text);
        ++clipboardWrites;
        return true;
    }
    void PumpMessages() override { }
    void WaitForMessages() override { }

    // With no key queued this answers 255 at once instead of waiting, so a test that runs out of
    // keys does not hang. A queued 255 looks the same to the caller.
    uint8_t ReadKey()
    {
        if (keys.empty())
            return 255;
        const uint8_t key = keys.front();
        keys.pop_front();
        return key;
    }
};

// The text with each CR LF as one "\n".
inline std::string WithNewLines(std::string text)
{
    // Erasing the CR leaves the LF at position at, and the search goes on from there. "a\r\n\r\nb"
    // matches at 1 and then at 2, giving "a\n\nb"; a CR without an LF after it stays.
    for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at))
        text.erase(at, 1);
    return text;
}

class InterpreterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitUiTexts();
        InitErrorTexts();
        ASSERT_TRUE(InitHeap());
        StartInterpreter();
        InstallConsoleService(&console);
        // Comes last so that these values replace whatever the startup steps left in the same
        // globals.
        ResetSession();
    }

    void TearDown() override
    {
        EndRedirection();
        // The console is a member of the test object, so its pointer has to be withdrawn before
        // that object is destroyed.
        InstallConsoleService(nullptr);
        // Goes through every code, whether or not this test's startup set a handler for it.
        for (uint16_t code = 0; code < PrimitiveTableSize; ++code) {
            SetCoreHandler(code, nullptr);
            SetFileHandler(code, nullptr);
        }
        for (const TDispatchRange& range : DispatchRanges)
            SetDispatcher(range.Dispatcher, nullptr);
        // define and text, which the workspace installs outside its range.
        PrimitiveTable[30] = UnassignedPrimitive;
        PrimitiveTable[31] = UnassignedPrimitive;
        PropertyListPrimitives = nullptr;
        OptionPrimitives = nullptr;
        TemplateHooks = TTemplateHooks{};
        TellLevelHooks = TTellLevelHooks{};
        OptionHooks = TOptionHooks{};
        ErrorReportHooks = TErrorReportHooks{};
        ReaderHost() = TReaderHost{};
        BoxTurtleHooks = TBoxTurtleHooks{};
        EditHooks = TEditHooks{};
        MouseEvents = nullptr;
        SourceFile = nullptr;
        ReadFromFile = nullptr;
        ResetSession();
    }

    // Runs one typed line as the top level does; answers the error left.
    uint16_t Run(std::string_view line)
    {
        // Cleared first, so that an error found afterwards can only come from this line.
        ErrorCode = 0;
        ErrorDatum = Nil;
        FailedPrimitive = 0;
        // The root keeps the parsed list alive while running it allocates more objects.
        LocalRoot list = ParseBuffer(line);
        // A fatal assertion cannot be used in a function that returns a value, so a parse error is
        // recorded as a failure and the list is still run.
        EXPECT_EQ(ErrorCode, 0) << "parsing " << line;
        RunList(list);
        // Saved before ErrorCode goes back to 0 below. ErrorDatum is left as it is, which lets
        // DatumText print it after Run has returned.
        const uint16_t error = ErrorCode;
        // Both stacks and the call depth must be back at their empty state even after a line that
        // failed. Checking here names the line that left something behind, not a later one that
        // trips over it.
        EXPECT_EQ(OpStack, Nil) << line;
        EXPECT_EQ(ValueStack, Nil) << line;
        EXPECT_EQ(CallDepth, 0) << line;
        ErrorCode = 0;
        return error;
    }

    // Runs the line and answers what it wrote to the text window, with "\n"
    // line ends; the line must not fail.
    std::string Output(std::string_view line)
    {
        // Without this, text from earlier lines would show up in the answer.
        console.written.clear();
        EXPECT_EQ(Run(line), 0) << line;
        return Printed();
    }

    // What the text window got since its text was last cleared, with "\n" line ends.
    std::string Printed() const { return WithNewLines(console.written); }

    // The show form of an expression.
    std::string Show(std::string_view expression)
    {
        std::string text = Output("show " + std::string(expression));
        // Takes off one newline only, so line ends inside the text stay, as do extra ones at its
        // end.
        if (!text.empty() && text.back() == '\n')
            text.pop_back();
        return text;
    }

    // The show form of the datum left by the last Run. Call it before the next Run, which sets
    // ErrorDatum to Nil.
    static std::string DatumText()
    {
        BeginPrintCapture();
        PrintValue(ErrorDatum, true);
        return EndPrintCapture();
    }

    // The show form of a variable's value.
    static std::string ValueOf(std::string_view name)
    {
        const TValue symbol = FindWord(name);
        if (symbol == Nil || Symbol(symbol).Value == Nil)
            return "<none>";
        BeginPrintCapture();
        PrintValue(Symbol(symbol).Value, true);
        return EndPrintCapture();
    }

    TTestConsole console;

private:
    // The state a fresh session at the prompt starts with.
    static void ResetSession()
    {
        // Called at both ends of a test. These are globals that a line can change, for example the
        // separator through setlogo [decimal ,], so a test must neither inherit them nor pass them
        // on.
        ErrorCode = 0;
        OutputChannel = 0;
        PrintBudget = 0;
        PrintWidth = 0;
        PrintToMode = 0;
        ReadFromMode = 0;
        DecimalSeparator = '.';
        RealDecimals = 2;
        IgnoreCase = 1;
        LoadingSource = false;
        DefiningFromSource = false;
        EchoDefinitions = 0;
        PrimitivesFirstDepth = 0;
        ReadListPrompt = ": ";
        Prompt = "? ";
        ListingMode = FullListing;
        ResetTemplateCounter();
    }
};

}  // namespace interpreter_test

}  // namespace kestrando

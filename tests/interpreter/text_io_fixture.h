#pragma once
// A whole interpreter with the real text, folder, listing and source-file
// primitives, working in a temporary program folder, with a console whose
// lines, output and clipboard the test controls.

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <unistd.h>

#include "interpreter/arithmetic_primitives.h"
#include "interpreter/code_areas.h"
#include "interpreter/console_service.h"
#include "interpreter/core_dispatch.h"
#include "interpreter/error_context.h"
#include "interpreter/error_state.h"
#include "interpreter/evaluator.h"
#include "interpreter/file_dispatch.h"
#include "interpreter/folder_primitives.h"
#include "interpreter/folders.h"
#include "interpreter/heap_objects.h"
#include "interpreter/heap_regions.h"
#include "interpreter/heap_roots.h"
#include "interpreter/list_building.h"
#include "interpreter/logo_options.h"
#include "interpreter/number_format.h"
#include "interpreter/output_channels.h"
#include "interpreter/primitive_names.h"
#include "interpreter/primitive_table.h"
#include "interpreter/printer.h"
#include "interpreter/procedure_definition.h"
#include "interpreter/procedure_listing.h"
#include "interpreter/property_lists.h"
#include "interpreter/reader.h"
#include "interpreter/reader_input.h"
#include "interpreter/source_loading.h"
#include "interpreter/sum_primitives.h"
#include "interpreter/text_io.h"
#include "interpreter/value_stack.h"
#include "interpreter/word_list_primitives.h"
#include "interpreter/word_tree.h"
#include "interpreter/words.h"
#include "interpreter/workspace.h"
#include "platform/native/file_names.h"
#include "platform/native/os_paths.h"
#include "shell/texts/ui_strings.h"

namespace text_io_test {

namespace fs = std::filesystem;

// Typed lines, keys and the clipboard under the test's control.
class TestConsole final : public TConsoleService {
public:
    std::deque<std::string> lines;
    std::deque<uint8_t> keys;
    std::string written;
    std::optional<std::string> clipboard;
    int clipboardWrites = 0;

    uint16_t ReadKeyCode() override { return ReadKey(); }
    bool KeyPressed() override { return !keys.empty(); }
    void DropMouseRest() override {}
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
    void SetTextAttr(uint8_t attribute) override { attr = attribute; }
    uint8_t GetTextAttr() const override { return attr; }
    void HighlightOn() override {}
    void HighlightOff() override {}
    void Write(std::string_view text) override { written += text; }
    std::string ReadLine(std::size_t) override { return {}; }
    std::string ReadLineEditor(std::string_view, bool, bool) override
    {
        if (lines.empty())
            return {};
        std::string line = lines.front();
        lines.pop_front();
        return line;
    }
    void ClearTypeAhead() override {}
    void RestartInputLine() override {}
    bool LineEditorHasSelection() const override { return false; }
    std::string GetClipboardText(std::size_t size) override { return clipboard.value_or("").substr(0, size); }
    bool PutClipboardText(std::string_view text) override
    {
        clipboard = std::string(text);
        ++clipboardWrites;
        return true;
    }
    void PumpMessages() override {}
    void WaitForMessages() override {}

    uint8_t ReadKey()
    {
        if (keys.empty())
            return 255;
        const uint8_t key = keys.front();
        keys.pop_front();
        return key;
    }

    int x = 1;
    int y = 1;
    uint8_t attr = 0;
};

inline std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const fs::path& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

class TextIOTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(InitHeap());
        ErrorCode = 0;
        ErrorDatum = Nil;
        Protect(ErrorDatum);
        InitUiTexts();
        InitWords();
        InitEmptyList();
        InitWordTree();
        InitPrimitiveNames();
        RemoveSecondLanguageNames();
        InitErrorContext();
        InitReader();
        InitLogoOptions();
        InitCodeAreas();
        InitTextIO();
        InstallConsoleService(&console);
        OutputChannel = 0;
        PrintBudget = 0;
        PrintWidth = 0;
        DecimalSeparator = '.';
        RealDecimals = 2;
        LoadingSource = false;
        DefiningFromSource = false;
        EchoDefinitions = 0;
        PrimitivesFirstDepth = 0;
        ReadListPrompt = ": ";
        Prompt = "? ";
        ListingMode = FullListing;
        InstallWorkspacePrimitives();
        InstallFilePrimitives();
        InstallFolderPrimitives();
        InstallListingPrimitives();
        InstallSourceFilePrimitives();
        InstallTextIOPrimitives();
        InstallArithmeticPrimitives();
        InstallSumPrimitives();
        InstallWordListPrimitives();
        InstallMembershipPrimitives();
        InstallPropertyListPrimitives();
        InstallCorePrimitives();

        root = fs::temp_directory_path() /
               ("textio-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "projects");
        BaseFolder = NameFromOsPath(root);
        InitFolderPaths();
        LoadFileName.clear();
        ImageFileName.clear();
    }

    void TearDown() override
    {
        EndRedirection();
        InstallConsoleService(nullptr);
        for (uint16_t code = 0; code < PrimitiveTableSize; ++code) {
            SetCoreHandler(code, nullptr);
            SetFileHandler(code, nullptr);
        }
        for (auto name : {TDispatcherName::Core, TDispatcherName::TextIO, TDispatcherName::Workspace,
                          TDispatcherName::File})
            SetDispatcher(name, nullptr);
        PropertyListPrimitives = nullptr;
        ReaderHost() = TReaderHost{};
        BoxTurtleHooks = TBoxTurtleHooks{};
        EditHooks = TEditHooks{};
        MouseEvents = nullptr;
        LoadingSource = false;
        SourceFile = nullptr;
        ReadFromMode = 0;
        PrintToMode = 0;
        ErrorCode = 0;
        fs::remove_all(root);
    }

    // Runs one typed line as the top level does; answers the error left.
    uint16_t Run(std::string_view line)
    {
        ErrorCode = 0;
        ErrorDatum = Nil;
        FailedPrimitive = 0;
        LocalRoot list = ParseBuffer(line);
        EXPECT_EQ(ErrorCode, 0) << "parsing " << line;
        RunList(list);
        const uint16_t error = ErrorCode;
        EXPECT_EQ(OpStack, Nil) << line;
        EXPECT_EQ(ValueStack, Nil) << line;
        ErrorCode = 0;
        return error;
    }

    // Runs the line and answers what it wrote to the text window.
    std::string Output(std::string_view line)
    {
        console.written.clear();
        EXPECT_EQ(Run(line), 0) << line;
        return console.written;
    }

    std::string DatumText()
    {
        BeginPrintCapture();
        PrintValue(ErrorDatum, true);
        return EndPrintCapture();
    }

    // The show form of a variable's value.
    std::string ValueOf(std::string_view name)
    {
        const TValue symbol = FindWord(name);
        if (symbol == Nil || Symbol(symbol).Value == Nil)
            return "<none>";
        BeginPrintCapture();
        PrintValue(Symbol(symbol).Value, true);
        return EndPrintCapture();
    }

    fs::path Project() const { return root / "projects"; }

    TestConsole console;
    fs::path root;
};

} // namespace text_io_test

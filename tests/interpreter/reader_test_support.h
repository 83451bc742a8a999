#pragma once
// A fresh heap for the reader and printer tests, with typed lines, a source
// file and the standard output text under the test's control.

#include <gtest/gtest.h>

#include <pthread.h>

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "interpreter/console_service.h"
#include "interpreter/error_state.h"
#include "interpreter/heap_objects.h"
#include "interpreter/heap_regions.h"
#include "interpreter/heap_roots.h"
#include "interpreter/list_building.h"
#include "interpreter/number_format.h"
#include "interpreter/output_channels.h"
#include "interpreter/printer.h"
#include "interpreter/reader.h"
#include "interpreter/reader_input.h"
#include "interpreter/tokenizer.h"
#include "interpreter/words.h"

namespace reader_test {

// Runs work on a thread whose machine stack is far too small for a walk that
// recurses once per level of a deeply nested list.
inline void RunOnSmallStack(const std::function<void()>& work)
{
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, 512 * 1024);
    pthread_t thread;
    auto run = [](void* argument) -> void* {
        (*static_cast<const std::function<void()>*>(argument))();
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attributes, run, const_cast<std::function<void()>*>(&work)), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
}

// A text file held as its lines.
class LinesSource final : public TTextSource {
public:
    explicit LinesSource(std::vector<std::string> lines) : lines_(std::move(lines)) {}
    bool AtLineEnd() override { return line_ < 0 || column_ >= lines_[line_].size(); }
    bool AtEnd() override { return AtLineEnd() && line_ + 1 >= static_cast<long>(lines_.size()); }
    uint8_t ReadChar() override { return static_cast<uint8_t>(lines_[line_][column_++]); }
    void NextLine() override
    {
        ++line_;
        column_ = 0;
    }
    void Close() override { closed = true; }
    bool closed = false;

private:
    std::vector<std::string> lines_;
    long line_ = -1;
    size_t column_ = 0;
};

// The line editor types the queued lines and records each prompt.
class ScriptedConsole final : public TConsoleService {
public:
    std::deque<std::string> lines;
    std::vector<std::string> prompts;
    std::string written;

    uint16_t ReadKeyCode() override { return 13; }
    bool KeyPressed() override { return false; }
    void DropMouseRest() override {}
    void ClearText() override {}
    void GotoXY(int, int) override {}
    int WhereX() const override { return 1; }
    int WhereY() const override { return 1; }
    int Columns() const override { return 80; }
    int Rows() const override { return 25; }
    void SetTextAttr(uint8_t) override {}
    uint8_t GetTextAttr() const override { return 0; }
    void HighlightOn() override {}
    void HighlightOff() override {}
    void Write(std::string_view text) override { written += text; }
    std::string ReadLine(std::size_t) override { return {}; }
    std::string ReadLineEditor(std::string_view prompt, bool, bool) override
    {
        prompts.emplace_back(prompt);
        if (lines.empty())
            return {};
        std::string line = lines.front();
        lines.pop_front();
        return line;
    }
    void ClearTypeAhead() override {}
    void RestartInputLine() override {}
    bool LineEditorHasSelection() const override { return false; }
    std::string GetClipboardText(std::size_t) override { return {}; }
    bool PutClipboardText(std::string_view) override { return false; }
    void PumpMessages() override {}
    void WaitForMessages() override {}
};

class ReaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(InitHeap());
        ErrorCode = 0;
        ErrorDatum = Nil;
        Protect(ErrorDatum);
        InitWords();
        InitEmptyList();
        InitReader();
        InstallConsoleService(&console);
        OutputChannel = 0;
        PrintBudget = 0;
        PrintWidth = 0;
        TokenizerMode = LogoTokens;
        LoadingSource = false;
        DefiningFromSource = false;
        ReadFromMode = 0;
        AfterBracket = false;
        BlankCount = 0;
        DecimalSeparator = '.';
        RealDecimals = 2;
        FormatOption = 0;
    }
    void TearDown() override
    {
        InstallConsoleService(nullptr);
        LoadingSource = false;
        SourceFile = nullptr;
        ReadFromFile = nullptr;
        OutputChannel = 0;
    }

    // The value written with channel (show or print form) and captured.
    static std::string Printed(TValue v, bool showForm, uint8_t channel)
    {
        BeginPrintCapture();
        OutputChannel = channel;
        PrintValue(v, showForm);
        return EndPrintCapture();
    }
    // The readable show form.
    static std::string Shown(TValue v) { return Printed(v, true, DestinationCapture | ChannelReadable); }
    // The text window's print form, written to the console.
    std::string PrintedToText(TValue v, bool showForm = false, uint8_t manner = 0)
    {
        console.written.clear();
        OutputChannel = DestinationText | manner;
        PrintValue(v, showForm);
        OutputChannel = 0;
        return console.written;
    }

    // The items of a list, nil or a cell, as a vector.
    static std::vector<TValue> Items(TValue list)
    {
        std::vector<TValue> items;
        for (; list != Nil && Cell(list).First != Nil; list = Cell(list).Rest) {
            const TValue first = Cell(list).First;
            items.push_back(first);
        }
        return items;
    }

    ScriptedConsole console;
};

} // namespace reader_test

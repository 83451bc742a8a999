#pragma once
// The whole interpreter for the reader and printer tests, with a source file
// held as lines and a thread of a small machine stack.

#include <gtest/gtest.h>

#include <pthread.h>

#include <functional>
#include <string>
#include <vector>

#include "interpreter/reader/tokenizer.h"
#include "tests/interpreter/interpreter_fixture.h"

namespace kestrando {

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
    explicit LinesSource(std::vector<std::string> lines) : lines_(std::move(lines)) { }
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

class ReaderTest : public interpreter_test::InterpreterTest {
protected:
    void SetUp() override
    {
        InterpreterTest::SetUp();
        TokenizerMode = LogoTokens;
        AfterBracket = false;
        BlankCount = 0;
        FormatOption = 0;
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
};

}  // namespace reader_test

}  // namespace kestrando

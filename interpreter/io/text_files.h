#pragma once
// Text files of the source and redirection primitives: 8-bit text in the
// internal code page, written with carriage return and line feed, read with
// any of CR-LF, LF and CR as line end and up to the first Ctrl-Z. The
// clipboard is read and written through a temporary file.

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "interpreter/output/output_channels.h"
#include "interpreter/reader/reader_input.h"

namespace kestrando {

// A text file read whole when it is opened.
class TTextFileSource final : public TTextSource {
public:
    // The file of a program file name; nullptr when it cannot be opened or
    // read. With deleteOnClose the file is removed by Close (a temporary file
    // that holds the clipboard's text).
    static std::unique_ptr<TTextFileSource> Open(std::string_view name, bool deleteOnClose = false);
    // The clipboard's text, through a temporary file; nullptr when no
    // temporary file can be made. No text reads as an empty file.
    static std::unique_ptr<TTextFileSource> OpenClipboard();

    ~TTextFileSource() override;

    bool AtLineEnd() override;
    bool AtEnd() override;
    uint8_t ReadChar() override;
    void NextLine() override;
    void Close() override;

    // Every character as stored, line ends included; none is left at the end.
    bool AtFileEnd() const { return position_ >= text_.size(); }
    uint8_t ReadStoredChar();

    const std::string& Name() const { return name_; }
    bool Closed() const { return closed_; }

private:
    TTextFileSource(std::string name, std::string text, bool deleteOnClose);
    bool AtLineBreak() const;

    std::string name_;
    std::string text_;
    size_t position_ = 0;
    bool started_ = false;
    bool deleteOnClose_;
    bool closed_ = false;
};

// A text file written by the print primitives and the save primitives.
class TTextFileSink final : public TTextSink {
public:
    // Creates (or, with append, extends) the file of a program file name;
    // nullptr when it cannot be opened.
    static std::unique_ptr<TTextFileSink> Create(std::string_view name, bool append = false);
    // The clipboard's text: the characters wait in a temporary file and go on
    // the clipboard when the sink is closed, only when any were written.
    static std::unique_ptr<TTextFileSink> CreateClipboard();

    ~TTextFileSink() override;

    void Write(std::string_view text) override;
    // A write has failed; what follows is dropped.
    bool Failed() const { return failed_; }
    // Closes the file (putting a clipboard text on the clipboard); false when
    // any write or the close failed.
    bool Close();

    const std::string& Name() const { return name_; }

private:
    TTextFileSink(std::string name, std::FILE* file, bool clipboard);

    std::string name_;
    std::FILE* file_;
    bool clipboard_;
    bool written_ = false;
    bool failed_ = false;
};

}  // namespace kestrando

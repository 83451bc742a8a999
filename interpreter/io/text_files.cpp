/*
 * Gives the reader and the printer text files behind the TTextSource and TTextSink interfaces. A
 * source holds the whole text in memory and moves position_ through it; the first NextLine only
 * opens the first line, and until then AtLineEnd is true. A sink writes straight to a C file and
 * remembers failures until Close reports them. Clipboard text passes through a temporary file in
 * both directions, and closing completes the transfer or cleanup.
 */
#include "interpreter/io/text_files.h"

#include "interpreter/io/clipboard_bridge.h"
#include "native/file_access.h"
#include "native/os_paths.h"

namespace kestrando {

namespace {

constexpr char EndOfFileMark = 26;

}  // namespace

TTextFileSource::TTextFileSource(std::string name, std::string text, bool deleteOnClose)
    : name_(std::move(name)), text_(std::move(text)), deleteOnClose_(deleteOnClose)
{
    // The mark and everything behind it are cut off once, so the reading methods need not look for
    // it.
    if (const auto mark = text_.find(EndOfFileMark); mark != std::string::npos)
        text_.resize(mark);
}

TTextFileSource::~TTextFileSource() { Close(); }

std::unique_ptr<TTextFileSource> TTextFileSource::Open(std::string_view name, bool deleteOnClose)
{
    auto text = ReadWholeFile(name);
    if (!text) {
        // No object exists yet whose Close could remove the temporary file.
        if (deleteOnClose)
            EraseFileByName(name);
        return nullptr;
    }
    return std::unique_ptr<TTextFileSource>(new TTextFileSource(std::string(name), std::move(*text), deleteOnClose));
}

std::unique_ptr<TTextFileSource> TTextFileSource::OpenClipboard()
{
    std::string name;
    if (!MakeTempFileName(name, ImageTempPrefix))
        return nullptr;
    ClipboardToFile(TextClipboardFormat, name);
    return Open(name, true);
}

// The callers compare position_ with the size first.
bool TTextFileSource::AtLineBreak() const { return text_[position_] == '\r' || text_[position_] == '\n'; }

bool TTextFileSource::AtLineEnd() { return !started_ || position_ >= text_.size() || AtLineBreak(); }

bool TTextFileSource::AtEnd()
{
    if (!started_)
        return text_.empty();
    if (!AtLineEnd())
        return false;
    // Looks past one line break without moving. In a, CR, LF the end is reached right after a, so
    // a final break does not add an empty line.
    size_t next = position_;
    if (next < text_.size() && text_[next] == '\r')
        ++next;
    if (next < text_.size() && text_[next] == '\n' && (next == position_ || text_[position_] == '\r'))
        ++next;
    return next >= text_.size();
}

// Does no bounds check: the caller must have seen AtLineEnd return false.
uint8_t TTextFileSource::ReadChar() { return static_cast<uint8_t>(text_[position_++]); }

void TTextFileSource::NextLine()
{
    if (!started_) {
        started_ = true;
        return;
    }
    while (position_ < text_.size() && !AtLineBreak())
        ++position_;
    if (position_ < text_.size() && text_[position_] == '\r')
        ++position_;
    else if (position_ < text_.size()) {
        // A lone LF is a whole line break. Going on to the LF test below would swallow the second
        // LF of two and lose the empty line between them.
        ++position_;
        return;
    }
    if (position_ < text_.size() && text_[position_] == '\n')
        ++position_;
}

uint8_t TTextFileSource::ReadStoredChar()
{
    // Counts as having begun the first line, so a later NextLine really moves on.
    started_ = true;
    return static_cast<uint8_t>(text_[position_++]);
}

void TTextFileSource::Close()
{
    // The destructor calls Close again, so the second call must do nothing.
    if (closed_)
        return;
    closed_ = true;
    if (deleteOnClose_)
        EraseFileByName(name_);
}

TTextFileSink::TTextFileSink(std::string name, std::FILE* file, bool clipboard)
    : name_(std::move(name)), file_(file), clipboard_(clipboard)
{
}

TTextFileSink::~TTextFileSink() { Close(); }

std::unique_ptr<TTextFileSink> TTextFileSink::Create(std::string_view name, bool append)
{
    const auto path = OsPath(name);
    if (!path)
        return nullptr;
    // Binary mode keeps the C library from changing the line ends the printer writes.
    std::FILE* file = std::fopen(path->c_str(), append ? "ab" : "wb");
    if (!file)
        return nullptr;
    return std::unique_ptr<TTextFileSink>(new TTextFileSink(std::string(name), file, false));
}

std::unique_ptr<TTextFileSink> TTextFileSink::CreateClipboard()
{
    std::string name;
    if (!MakeTempFileName(name, ImageTempPrefix))
        return nullptr;
    auto sink = Create(name);
    if (!sink) {
        EraseFileByName(name);
        return nullptr;
    }
    // Create opens an ordinary file sink; from here on Close treats it as clipboard text.
    sink->clipboard_ = true;
    return sink;
}

void TTextFileSink::Write(std::string_view text)
{
    // After a failure later text is dropped. Empty text does not count as written, so it alone
    // never replaces the clipboard.
    if (!file_ || failed_ || text.empty())
        return;
    written_ = true;
    if (std::fwrite(text.data(), 1, text.size(), file_) != text.size())
        failed_ = true;
}

bool TTextFileSink::Close()
{
    if (!file_)
        return !failed_;
    // The file is closed before its text goes to the clipboard, so that buffered characters are in
    // it. A failed close counts as a failed write.
    if (std::fclose(file_) != 0)
        failed_ = true;
    file_ = nullptr;
    if (!clipboard_)
        return !failed_;
    // With nothing written the temporary file is removed, the clipboard stays as it was and the
    // result is still true.
    if (failed_ || !written_) {
        EraseFileByName(name_);
        return !failed_;
    }
    return FileToClipboard(name_, TextClipboardFormat, true);
}

}  // namespace kestrando

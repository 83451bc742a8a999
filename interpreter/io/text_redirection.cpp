// readfrom and printto: the redirection of text input and output to files and variables.
#include <memory>

#include "interpreter/base/error_codes.h"
#include "interpreter/base/error_state.h"
#include "interpreter/io/folders.h"
#include "interpreter/io/text_files.h"
#include "interpreter/io/text_io.h"
#include "interpreter/io/text_io_internal.h"
#include "interpreter/output/output_channels.h"
#include "interpreter/reader/reader.h"
#include "interpreter/reader/reader_input.h"
#include "interpreter/values/typed_inputs.h"
#include "interpreter/values/value_predicates.h"
#include "interpreter/values/words.h"
#include "texts/clipboard_name.h"

namespace kestrando {

// Switches text input and output between the console, files, the clipboard and variables. readfrom
// and printto first close what was open, then set their mode: 0 is no redirection, 1 a file or the
// clipboard, 2 a variable, whose name is kept without its colon. For output, 3 also stands for a
// variable, one whose last line is still open. The mode becomes 1 only after the file was opened,
// so a failed opening leaves the redirection off.
uint8_t PrintToMode = 0;
std::string PrintToName;
std::string ReadFromName;
// Zero-based position of the next line, and below it of the next word, in the variable being read.
uint16_t ReadLineIndex = 0;
uint16_t ReadWordIndex = 0;
TBoxTurtleHooks BoxTurtleHooks;

namespace {

constexpr size_t RedirectionNameLimit = 16;

// Owns the open source; ReadFromFile is a plain pointer to the same object and must be cleared
// before this is reset. PrintToSink and PrintToFile are tied in the same way.
std::unique_ptr<TTextFileSource> ReadFromSource;
std::unique_ptr<TTextFileSink> PrintToSink;
// The file name as printto was given it, the datum of a later write error.
std::string PrintToInput;

void CloseReadFrom()
{
    ReadFromFile = nullptr;
    ReadFromSource.reset();
}

// False when the file could not be written to its end.
bool ClosePrintTo()
{
    PrintToFile = nullptr;
    if (!PrintToSink)
        return true;
    const bool written = PrintToSink->Close();
    PrintToSink.reset();
    return written;
}

void FileWriteError() { SetError(CannotWriteFile, MakeWord(PrintToInput)); }

// Needs a non-empty text. The colon is dropped and the name cut to 16 characters, so
// :abcdefghijklmnopqrst gives abcdefghijklmnop.
std::string RedirectionName(const std::string& text) { return text.substr(1, RedirectionNameLimit); }

}  // namespace

TTextFileSource* ReadFromSourceFile() { return ReadFromSource.get(); }

TTextFileSink* PrintToSinkFile() { return PrintToSink.get(); }

void readfrom(TValue input)
{
    const bool off = IsEmptyList(input);
    if (ReadFromMode != 0 || off || ReadFromSource)
        CloseReadFrom();
    ReadFromMode = 0;
    if (off || CheckNonEmptyWord(input))
        return;
    const std::string text = getstring(input);
    if (text[0] == ':') {
        ReadFromName = RedirectionName(text);
        ReadLineIndex = 0;
        ReadWordIndex = 0;
        ReadFromMode = 2;
        return;
    }
    if (IsClipboardName(text)) {
        ReadFromSource = TTextFileSource::OpenClipboard();
    } else {
        std::string name = text;
        ExpandProjectFileName(name, ".lgo");
        ReadFromSource = TTextFileSource::Open(name);
    }
    if (!ReadFromSource) {
        SetError(CannotReadFile, input);
        return;
    }
    ReadFromFile = ReadFromSource.get();
    ReadFromMode = 1;
    // Words left over from an earlier line would otherwise be answered before the file's first
    // line.
    PendingReadWords = Nil;
}

void printto(TValue input)
{
    const bool off = IsEmptyList(input);
    // The old file is closed before the new input is looked at. If that fails, the error names the
    // old file and no new redirection begins.
    const bool written = ClosePrintTo();
    PrintToMode = 0;
    if (!written) {
        FileWriteError();
        return;
    }
    if (off || CheckNonEmptyWord(input))
        return;
    const std::string text = getstring(input);
    if (text[0] == ':') {
        PrintToName = RedirectionName(text);
        if (BoxTurtleHooks.ShowVariableInBox && BoxTurtleHooks.ShowVariableInBox(PrintToName)) {
            PrintToMode = 2;
            return;
        }
        SetError(NoSuchTurtle, MakeWord(PrintToName));
        return;
    }
    if (IsClipboardName(text)) {
        PrintToSink = TTextFileSink::CreateClipboard();
    } else {
        std::string name = text;
        ExpandProjectFileName(name, ".lgo");
        PrintToSink = TTextFileSink::Create(name);
    }
    if (!PrintToSink) {
        SetError(CannotWriteFile, input);
        return;
    }
    // Kept as typed, before the name is expanded, and only once the sink exists; until then a
    // write error would still concern the former file.
    PrintToInput = text;
    PrintToFile = PrintToSink.get();
    PrintToMode = 1;
}

void CheckPrintToFile()
{
    if (!PrintToSink || !PrintToSink->Failed())
        return;
    ClosePrintTo();
    PrintToMode = 0;
    // An error that is already pending is kept; the redirection has ended either way.
    if (ErrorCode == 0)
        FileWriteError();
}

void CloseExhaustedReadFrom()
{
    // Acts when the mode has left 1 while the source is still open. NextLineItems calls this after
    // parsing, so the source lives until its line has been used.
    if (ReadFromMode != 1 && ReadFromSource)
        CloseReadFrom();
}

void EndRedirection()
{
    // A write error set here does not keep readfrom from closing the input.
    printto(Nil);
    readfrom(Nil);
}

}  // namespace kestrando

#pragma once
// The characters the reader reads: the current line in LineBuffer (typed,
// read for readlist, or a string being parsed) or a source file being
// loaded, with the tilde that continues a logical line on the next one.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace kestrando {

// A text file read line by line. Before the first line it stands at the end
// of an empty line, so the first NextLine moves to line 1.
struct TTextSource {
    virtual ~TTextSource() = default;
    // No character is left in the current line.
    virtual bool AtLineEnd() = 0;
    // At the end of a line and no further line follows.
    virtual bool AtEnd() = 0;
    // The next character of the current line (only when not at its end).
    virtual uint8_t ReadChar() = 0;
    // Moves to the start of the next line.
    virtual void NextLine() = 0;
    // Closes the file; a file made from the clipboard is deleted here.
    virtual void Close() = 0;
};

// What the reader asks of the shell for a typed line; the start-up fills
// these in. An empty entry falls back to the default named beside it.
struct TReaderHost {
    // A project was opened from the command line (project-run mode or the
    // switch that opens a project); default false.
    std::function<bool()> projectOpening;
    // RunState; default 1 (interactive).
    std::function<int()> runState;
    // SetRunState(n); default none.
    std::function<void(int)> setRunState;
    // Empties MouseEventQueue; default none.
    std::function<void()> clearMouseEvents;
};
TReaderHost& ReaderHost();

constexpr size_t LineBufferSize = 10001;
constexpr size_t LineLimit = LineBufferSize - 1;
// The current input line, zero-terminated; position p is LineBuffer[p - 1].
extern char LineBuffer[LineBufferSize];
// The line buffer kept while a string is parsed.
extern char LineBackupBuffer[LineBufferSize];

// Character codes of CurrentChar besides the text itself.
constexpr uint8_t EndOfLineChar = 0;
constexpr uint8_t SoftBlankChar = 1;     // counts as a blank
constexpr uint8_t ContinuationChar = 2;  // a tilde followed only by blanks

enum : uint8_t {
    KeyboardOrFileInput = 0,
    ReadListInput = 1,
    StringInput = 2,
};

extern uint8_t CurrentChar;
// Position of the next character in LineBuffer.
extern uint16_t LinePos;
// Characters still to deliver after a tilde read from a file: that many
// minus one blanks, then PendingChar.
extern uint16_t PendingBlanks;
extern uint8_t PendingChar;
extern uint8_t InputSourceKind;
// 0 or, for the first item of a continuation line, 1 + the blanks before it
// (at most 255).
extern uint8_t BlankCount;

// Input from a source file being loaded.
extern bool LoadingSource;
extern TTextSource* SourceFile;
extern bool SourceAtEnd;
extern bool DefiningFromSource;
// The next characters of a file source come from LineBuffer (the END line).
extern bool SourceLineInBuffer;

// Where readlist input comes from: 0 the keyboard, 1 ReadFromFile, 2 a variable.
extern uint8_t ReadFromMode;
extern TTextSource* ReadFromFile;

// Prompts of at most 16 characters.
constexpr size_t PromptLimit = 16;
extern std::string ReadListPrompt;
extern std::string Prompt;

// A blank for the tokenizer: the blank itself and character 1.
inline bool IsBlankChar(uint8_t c) { return c == ' ' || c == SoftBlankChar; }

// Advances CurrentChar.
void NextInputChar();
// The next line from the keyboard or the source file; without continuation
// it also reads the first token.
void ReadSourceLine(bool continuation);
// The next readlist line.
void ReadListLine(bool continuation);
// LineBuffer becomes the source.
void StartStringSource(bool continuation);
// The next physical line after a continuation mark, its leading blanks
// skipped and counted in BlankCount.
void ReadContinuationLine();
// Puts text into LineBuffer (at most LineLimit characters), zero-terminated.
void SetLineBuffer(std::string_view text);

}  // namespace kestrando

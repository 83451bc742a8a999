/*
 * Feeds the tokenizer one character at a time through CurrentChar, whether the text is typed,
 * loaded from a file, read for readlist or held in a string. ReadSourceLine, ReadListLine and
 * StartStringSource set up a line and note its origin in InputSourceKind. ReadContinuationLine
 * uses that note to fetch the next physical line from the same origin. NextInputChar then draws on
 * characters already read ahead, on SourceFile or on LineBuffer. The state is global, so each
 * set-up resets the blanks and CurrentChar before the first token is read.
 */
#include "interpreter/reader/reader_input.h"

#include <algorithm>
#include <cstring>

#include "interpreter/host/console_service.h"
#include "interpreter/reader/tokenizer.h"
#include "interpreter/vocabulary/primitive_names.h"

namespace kestrando {

char LineBuffer[LineBufferSize];
char LineBackupBuffer[LineBufferSize];

uint8_t CurrentChar = EndOfLineChar;
uint16_t LinePos = 1;
uint16_t PendingBlanks = 0;
uint8_t PendingChar = 0;
uint8_t InputSourceKind = KeyboardOrFileInput;
uint8_t BlankCount = 0;

bool LoadingSource = false;
TTextSource* SourceFile = nullptr;
bool SourceAtEnd = false;
bool DefiningFromSource = false;
bool SourceLineInBuffer = false;

uint8_t ReadFromMode = 0;
TTextSource* ReadFromFile = nullptr;

std::string ReadListPrompt = ": ";
std::string Prompt = "? ";

namespace {

// Longer lines are cut here, which leaves room in LineBuffer for the closing zero.
constexpr uint16_t ReadListLineLimit = 9999;

uint8_t LineChar(uint16_t position) { return static_cast<uint8_t>(LineBuffer[position - 1]); }

// A file character: control characters read as blanks.
uint8_t ReadFileChar()
{
    const uint8_t c = SourceFile->ReadChar();
    return c < 32 ? ' ' : c;
}

uint8_t NextFileChar()
{
    if (SourceFile->AtLineEnd())
        return EndOfLineChar;
    const uint8_t c = ReadFileChar();
    if (c != '~' || TokenizerMode != 0)
        return c;
    // Whether the tilde continues the line shows only after reading on, and file characters cannot
    // be put back. They are noted instead: after a tilde, two blanks and x, the count is 3, and
    // NextInputChar later delivers two blanks and then x.
    uint16_t count = 0;
    while (!SourceFile->AtLineEnd()) {
        const uint8_t next = ReadFileChar();
        ++count;
        if (next != ' ') {
            PendingBlanks = count;
            PendingChar = next;
            return c;
        }
    }
    PendingBlanks = 0;
    return ContinuationChar;
}

uint8_t NextBufferChar()
{
    const uint8_t c = LineChar(LinePos);
    if (c != '~' || TokenizerMode != 0)
        return c;
    uint16_t p = LinePos + 1;
    while (LineChar(p) != 0 && LineChar(p) <= ' ')
        ++p;
    // Text follows the tilde, so it is an ordinary character and LinePos stays where it was.
    if (LineChar(p) != 0)
        return c;
    // The advance that follows leaves LinePos on the end of the line.
    LinePos = p - 1;
    return ContinuationChar;
}

bool RestOfLineBlank()
{
    for (uint16_t p = LinePos; LineChar(p) != 0; ++p)
        if (!IsBlankChar(LineChar(p)))
            return false;
    return true;
}

int HostRunState()
{
    const auto& host = ReaderHost();
    return host.runState ? host.runState() : 1;
}

void HostSetRunState(int state)
{
    if (ReaderHost().setRunState)
        ReaderHost().setRunState(state);
}

// The typed line of the top level.
void ReadCommandLine(bool continuation)
{
    TReaderHost& host = ReaderHost();
    // While a project is being opened, a line is read only in run state 3 and without a prompt;
    // otherwise the command line is empty.
    if (host.projectOpening && host.projectOpening()) {
        SetLineBuffer(HostRunState() == 3 ? ReadLineEditor("", !continuation, true) : std::string());
        return;
    }
    // The run state is 1 while the line is being typed and 2 once it is there.
    HostSetRunState(1);
    if (host.clearMouseEvents)
        host.clearMouseEvents();
    SetLineBuffer(ReadLineEditor(continuation ? "~" + Prompt : Prompt, !continuation, true));
    HostSetRunState(2);
}

// Moves the source file to its next line, or past its end supplies the END
// line of an unfinished definition.
void AdvanceSourceFile()
{
    // Characters left in the current line are still to be read, so the file stays where it is.
    if (!SourceFile->AtLineEnd())
        return;
    if (!SourceFile->AtEnd()) {
        SourceFile->NextLine();
    } else if (DefiningFromSource) {
        // The END line goes through LineBuffer; the flag makes NextInputChar read it there
        // although a file is loading.
        SetLineBuffer(KeywordEnd);
        SourceLineInBuffer = true;
    } else {
        SourceAtEnd = true;
    }
}

void CopyReadFromLine()
{
    if (ReadFromFile->AtLineEnd())
        ReadFromFile->NextLine();
    size_t length = 0;
    while (!ReadFromFile->AtLineEnd()) {
        const char c = static_cast<char>(ReadFromFile->ReadChar());
        // Characters past the limit are still read, so that the file reaches the end of its line.
        if (length < ReadListLineLimit)
            LineBuffer[length++] = c == '\t' ? ' ' : c;
    }
    LineBuffer[length] = 0;
}

}  // namespace

TReaderHost& ReaderHost()
{
    static TReaderHost host;
    return host;
}

void SetLineBuffer(std::string_view text)
{
    // Longer text is cut, keeping one place for the closing zero.
    const size_t length = std::min(text.size(), LineLimit);
    std::memcpy(LineBuffer, text.data(), length);
    LineBuffer[length] = 0;
}

void NextInputChar()
{
    // Characters read ahead after a tilde come first: a count of 1 means PendingChar itself,
    // higher counts mean blanks.
    if (PendingBlanks > 0) {
        CurrentChar = PendingBlanks == 1 ? PendingChar : ' ';
        --PendingBlanks;
        return;
    }
    CurrentChar = LoadingSource && !SourceLineInBuffer ? NextFileChar() : NextBufferChar();
    // The position stays put at the end of the line, so further calls on LineBuffer keep giving
    // EndOfLineChar.
    if (CurrentChar != EndOfLineChar)
        ++LinePos;
}

void ReadSourceLine(bool continuation)
{
    PendingBlanks = 0;
    SourceLineInBuffer = false;
    // A source file that has run out is closed at the next request for a line, which then goes on
    // with the keyboard.
    if (LoadingSource && SourceAtEnd && !DefiningFromSource) {
        SourceFile->Close();
        LoadingSource = false;
        SourceAtEnd = false;
        LineBuffer[0] = 0;
    }
    // A continuation goes on in the typed line while text is left in it.
    const bool goOn = continuation && !LoadingSource && !RestOfLineBlank();
    if (LoadingSource)
        AdvanceSourceFile();
    else if (!goOn && DefiningFromSource)
        SetLineBuffer(ReadLineEditor(continuation ? "\xBB " : "> ", !continuation, true));
    else if (!goOn)
        ReadCommandLine(continuation);
    CurrentChar = ' ';
    // When the typed line still has text, reading goes on from the current position in it.
    if (!goOn)
        LinePos = 1;
    InputSourceKind = KeyboardOrFileInput;
    BlankCount = 0;
    if (!continuation)
        NextToken();
}

void ReadListLine(bool continuation)
{
    PendingBlanks = 0;
    if (ReadFromMode == 1) {
        // At the end of the file this line is empty, and the mode falls back to the keyboard for
        // the next one.
        if (ReadFromFile->AtEnd()) {
            LineBuffer[0] = 0;
            ReadFromMode = 0;
        } else {
            CopyReadFromLine();
        }
    } else if (ReadFromMode == 2) {
        LineBuffer[0] = 0;
        ReadFromMode = 0;
    } else {
        SetLineBuffer(ReadLineEditor(continuation ? "~" + ReadListPrompt : ReadListPrompt, false, false));
    }
    CurrentChar = ' ';
    LinePos = 1;
    InputSourceKind = ReadListInput;
    BlankCount = 0;
    if (!continuation)
        NextToken();
}

void StartStringSource(bool continuation)
{
    // A string has no next line, so a continuation finds an empty one.
    if (continuation)
        LineBuffer[0] = 0;
    CurrentChar = ' ';
    LinePos = 1;
    InputSourceKind = StringInput;
    BlankCount = 0;
    // In the other tokenizer modes the first character is loaded before NextToken runs.
    if (TokenizerMode != 0)
        NextInputChar();
    if (!continuation)
        NextToken();
}

void ReadContinuationLine()
{
    switch (InputSourceKind) {
    case KeyboardOrFileInput:
        ReadSourceLine(true);
        break;
    case ReadListInput:
        ReadListLine(true);
        break;
    default:
        StartStringSource(true);
        break;
    }
    NextInputChar();
    unsigned blanks = 0;
    while (IsBlankChar(CurrentChar)) {
        ++blanks;
        NextInputChar();
    }
    // The 1 added keeps 0 free to mean no continuation: three leading blanks give 4. The cap fits
    // the count into uint8_t. It is set last because the calls above clear it.
    BlankCount = static_cast<uint8_t>(std::min(blanks + 1, 255u));
}

}  // namespace kestrando

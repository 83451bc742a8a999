/*
 * Turns the text of an item editor into a workspace definition by letting the interpreter's reader
 * take it as a source file. ReadBackItem wraps the text in a line source, saves the reader's
 * globals in a guard, points them at the source and parses the first line that is not empty. The
 * parsed line then goes to the reader function for the item's kind, which changes the workspace.
 * Failures travel through the global ErrorCode, and the returned TReadBack tells the editor
 * whether it may close and how to report the error.
 */
#include "editor/text/item_read_back.h"
#include "interpreter/base/error_codes.h"

#include "interpreter/base/error_state.h"
#include "interpreter/errors/error_context.h"
#include "interpreter/heap/objects.h"
#include "interpreter/heap/roots.h"
#include "interpreter/reader/reader.h"
#include "interpreter/reader/reader_input.h"
#include "interpreter/reader/tokenizer.h"
#include "interpreter/values/list_building.h"
#include "interpreter/values/value_predicates.h"
#include "interpreter/values/words.h"
#include "interpreter/vocabulary/primitive_codes.h"
#include "interpreter/vocabulary/primitive_names.h"
#include "interpreter/workspace/procedure_definition.h"
#include "interpreter/workspace/property_lists.h"
#include "interpreter/workspace/workspace.h"

#include <cstring>
#include <memory>
#include <vector>

namespace kestrando {

namespace {

// The editor's text as the reader's source file.
class TEditorTextSource final : public TTextSource {
public:
    // Lines are split at LF, and one CR before it is dropped, so CR-LF and plain LF give the same
    // lines. A final line end adds no empty line: "a\r\nb\r\n" gives two lines, and an empty text
    // gives none.
    explicit TEditorTextSource(std::string_view text)
    {
        std::size_t start = 0;
        while (start < text.size()) {
            std::size_t end = text.find('\n', start);
            if (end == std::string_view::npos)
                end = text.size();
            std::string_view line = text.substr(start, end - start);
            if (!line.empty() && line.back() == '\r')
                line.remove_suffix(1);
            lines_.emplace_back(line);
            start = end + 1;
        }
    }
    // Until the first NextLine no line is open. The test of started_ comes first so that lines_ is
    // not indexed while it may be empty.
    bool AtLineEnd() override { return !started_ || column_ >= lines_[line_].size(); }
    // On the last line this turns true once its last character has been read; before the first
    // NextLine it is true just for a text without lines.
    bool AtEnd() override { return AtLineEnd() && (started_ ? line_ + 1 >= lines_.size() : lines_.empty()); }
    // There is no bounds check here: the caller has to ask AtLineEnd before it reads, and AtEnd
    // before it calls NextLine.
    uint8_t ReadChar() override { return static_cast<uint8_t>(lines_[line_][column_++]); }
    void NextLine() override
    {
        if (started_)
            ++line_;
        started_ = true;
        column_ = 0;
    }
    void Close() override { }

private:
    std::vector<std::string> lines_;
    std::size_t line_ = 0;
    std::size_t column_ = 0;
    bool started_ = false;
};

// Everything the reader keeps between lines, saved for the time of a read-back that runs
// while a line of the top level or of a procedure is being read.
class TReaderStateGuard {
public:
    // The line buffer is copied whole, the token only up to TokenLength. The definition error
    // callback is cleared so that it is not set during the read-back.
    TReaderStateGuard()
        : lineBuffer_(std::make_unique<char[]>(LineBufferSize)), currentChar_(CurrentChar), linePos_(LinePos),
          pendingBlanks_(PendingBlanks), pendingChar_(PendingChar), inputSourceKind_(InputSourceKind),
          blankCount_(BlankCount), loadingSource_(LoadingSource), sourceFile_(SourceFile), sourceAtEnd_(SourceAtEnd),
          definingFromSource_(DefiningFromSource), sourceLineInBuffer_(SourceLineInBuffer),
          echoDefinitions_(EchoDefinitions), tokenKind_(TokenKind), tokenLength_(TokenLength),
          afterBracket_(AfterBracket), reportDefinitionError_(ReportDefinitionError)
    {
        std::memcpy(lineBuffer_.get(), LineBuffer, LineBufferSize);
        token_.assign(TokenBuffer, TokenLength);
        ReportDefinitionError = nullptr;
    }
    // Restoring in the destructor covers each return path of ReadBackItem. ErrorCode and
    // ErrorDatum are not among the saved values, so an error raised by the read-back outlives the
    // guard and can be reported.
    ~TReaderStateGuard()
    {
        std::memcpy(LineBuffer, lineBuffer_.get(), LineBufferSize);
        CurrentChar = currentChar_;
        LinePos = linePos_;
        PendingBlanks = pendingBlanks_;
        PendingChar = pendingChar_;
        InputSourceKind = inputSourceKind_;
        BlankCount = blankCount_;
        LoadingSource = loadingSource_;
        SourceFile = sourceFile_;
        SourceAtEnd = sourceAtEnd_;
        DefiningFromSource = definingFromSource_;
        SourceLineInBuffer = sourceLineInBuffer_;
        EchoDefinitions = echoDefinitions_;
        TokenKind = tokenKind_;
        std::memcpy(TokenBuffer, token_.data(), token_.size());
        TokenLength = tokenLength_;
        AfterBracket = afterBracket_;
        ReportDefinitionError = reportDefinitionError_;
    }
    // A copy would write the saved state back a second time, over whatever the reader had done
    // since.
    TReaderStateGuard(const TReaderStateGuard&) = delete;
    TReaderStateGuard& operator=(const TReaderStateGuard&) = delete;

private:
    std::unique_ptr<char[]> lineBuffer_;
    std::string token_;
    uint8_t currentChar_;
    uint16_t linePos_;
    uint16_t pendingBlanks_;
    uint8_t pendingChar_;
    uint8_t inputSourceKind_;
    uint8_t blankCount_;
    bool loadingSource_;
    TTextSource* sourceFile_;
    bool sourceAtEnd_;
    bool definingFromSource_;
    bool sourceLineInBuffer_;
    uint8_t echoDefinitions_;
    uint8_t tokenKind_;
    uint16_t tokenLength_;
    bool afterBracket_;
    void (*reportDefinitionError_)();
};

bool IsEmptyLine(TValue line) { return line == Nil || IsEmptyList(line); }

// The first line of the text that is not empty; the empty list when there is none.
TValue FirstLine()
{
    LocalRoot line;
    // Blank lines are skipped until a line has content, an error is pending or the source is used
    // up. A text of blank lines alone therefore ends as the empty list, like an empty text.
    do {
        line = ReadAndParseLine();
    } while (ErrorCode == 0 && IsEmptyLine(line) && !SourceAtEnd);
    return IsEmptyLine(line) ? EmptyList : TValue(line);
}

// The word is compared by the primitive code of its symbol, not by its spelling.
bool NamesTo(TValue word)
{
    if (!IsWord(word) || IsArray(word))
        return false;
    const TValue symbol = SymbolOfWord(word);
    return symbol != Nil && Symbol(symbol).Code == CodeOf(TPrimitiveCode::To);
}

// The text that the error message gives for its primitive.
void NameTheDatum(std::string_view name) { SetErrorMessage(name); }

// Kind 0 means a refusal without an error to report, as when the user cancels.
TReadBack Refused(uint8_t kind) { return {false, kind, false}; }

// FirstLine has consumed just the title line, so the body lines are still waiting in SourceFile
// when DefineFromSource is called. The call must therefore happen while ReadBackItem's source and
// guard are alive.
TReadBack ReadProcedure(std::string_view name, TValue line, const std::function<TEraseAnswer()>& askErase)
{
    LocalRoot first(line);
    if (IsEmptyList(first)) {
        switch (askErase()) {
        case TEraseAnswer::Cancel:
            return Refused(0);
        case TEraseAnswer::Keep:
            // The emptied text is dropped and the procedure in the workspace stays as it was.
            return {true, 0, false};
        case TEraseAnswer::Erase:
            EraseProcedureByName(name);
            // The word is looked up after the erasing, and the change mark is set only if it still
            // has a symbol.
            if (const TValue symbol = FindWord(name); symbol != Nil)
                Symbol(symbol).ChangeBits |= ProcedureChanged;
            RefreshMemoryWindow();
            return {true, 0, true};
        }
    }
    // Cell(first) may be used here because the empty list has been dealt with above.
    if (!NamesTo(Cell(first).First)) {
        ErrorCode = NoTitleLine;
        ErrorDatum = MakeWord(name);
        NameTheDatum(name);
        return Refused(DefinitionErrorKind);
    }
    LocalRoot title = Cell(first).Rest;
    DefineFromSource(title, 0);
    if (ErrorCode != 0) {
        // The error is reported under the name written after to, which the user may have changed
        // in the text. The item's own name stands in when that word is missing or is not a plain
        // word.
        const TValue second = title != Nil && !IsEmptyList(title) ? TValue(Cell(title).First) : Nil;
        NameTheDatum(second != Nil && IsWord(second) && !IsArray(second) ? getstring(second) : std::string(name));
        return Refused(DefinitionErrorKind);
    }
    RefreshMemoryWindow();
    return {true, 0, false};
}

// The parsed line is a list of what the text holds. No element gives the empty word, a single
// element is taken out of the list, and several stay a list: "5" sets 5, "[a b]" sets the list of
// a and b, and "a b" sets that same list.
TReadBack ReadVariable(std::string_view name, TValue line)
{
    LocalRoot value(line);
    if (IsEmptyList(value))
        value = EmptyWord;
    else if (Cell(value).Rest == Nil)
        value = Cell(value).First;
    SetVariable(value, name);
    if (ErrorCode != 0)
        return Refused(ReadBackErrorKind);
    RefreshMemoryWindow();
    return {true, 0, false};
}

TReadBack ReadPropertyList(std::string_view name, TValue line)
{
    // A text that is exactly one list loses its outer brackets, so "[a 1 b 2]" and "a 1 b 2" set
    // the same properties.
    LocalRoot list(line);
    if (!IsEmptyList(list) && Cell(list).Rest == Nil && IsList(Cell(list).First))
        list = Cell(list).First;
    SetPropertyList(list, name);
    if (ErrorCode != 0) {
        // The message names the primitive for putting a property, not the item.
        NameTheDatum(PrimitiveNameOfCode(CodeOf(TPrimitiveCode::PutProperty), 0));
        return Refused(ReadBackErrorKind);
    }
    TReadBack result{true, 0, false};
    const TValue symbol = FindWord(name);
    // Looks at the outcome, not at the text: if the name now has no properties, the change is
    // marked here and the caller learns that the item was emptied.
    if (symbol != Nil && (Symbol(symbol).PropertyList == Nil || IsEmptyList(Symbol(symbol).PropertyList))) {
        Symbol(symbol).ChangeBits |= PropertiesChanged;
        WorkspaceChanged = 1;
        result.DefinitionsChanged = true;
    }
    RefreshMemoryWindow();
    return result;
}

}  // namespace

std::string JoinedLines(std::string_view text)
{
    std::string joined;
    joined.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (ch == '\r' || ch == '\n') {
            if (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            // A tilde goes only when it stands alone or after a blank; one attached to a word
            // belongs to the word. "ab ~\r\ncd" becomes "ab  cd" with two blanks, while "a~\r\nb"
            // becomes "a~ b".
            if (!joined.empty() && joined.back() == '~' && (joined.size() == 1 || joined[joined.size() - 2] == ' '))
                joined.pop_back();
            joined += ' ';
        } else {
            joined += ch;
        }
    }
    return joined;
}

TReadBack ReadBackItem(TItemKind kind, std::string_view name, std::string_view text,
                       const std::function<TEraseAnswer()>& askErase)
{
    // Values and property lists are joined because FirstLine parses a single line and the rest
    // would be lost. A procedure keeps its lines, which are read one after another.
    const std::string oneLine = kind == TItemKind::Procedure ? std::string(text) : JoinedLines(text);
    TEditorTextSource source(oneLine);
    // Declared after source, so it is destroyed first: SourceFile has its old value back before
    // the source goes away.
    TReaderStateGuard guard;
    SourceFile = &source;
    LoadingSource = true;
    SourceAtEnd = false;
    DefiningFromSource = false;
    SourceLineInBuffer = false;
    EchoDefinitions = 0;
    LocalRoot line = FirstLine();
    // An error in this first parse gets the general kind even for a procedure, since no definition
    // has begun.
    if (ErrorCode != 0) {
        NameTheDatum(name);
        return Refused(ReadBackErrorKind);
    }
    switch (kind) {
    case TItemKind::Procedure:
        return ReadProcedure(name, line, askErase);
    case TItemKind::Variable:
        return ReadVariable(name, line);
    case TItemKind::PropertyList:
        return ReadPropertyList(name, line);
    }
    return {};
}

}  // namespace kestrando

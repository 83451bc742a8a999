/*
 * Turns the tokens of a line into nested Logo lists. ParseTokens does the work from the current
 * token on; the other entry points prepare a source and hand over to it. ReadAndParseLine fetches
 * a line, while ParseText, ParseBuffer and ParseString borrow LineBuffer through TStringSource and
 * give it back afterwards. All of them share the globals of the tokenizer and the input code, so
 * the first token must have been read before ParseTokens starts.
 */
#include "interpreter/reader/reader.h"

#include <cstdint>
#include <cstring>

#include "interpreter/base/error_codes.h"
#include "interpreter/base/error_state.h"
#include "interpreter/heap/objects.h"
#include "interpreter/heap/roots.h"
#include "interpreter/heap/value_stack.h"
#include "interpreter/reader/reader_input.h"
#include "interpreter/reader/tokenizer.h"
#include "interpreter/values/list_building.h"
#include "interpreter/values/words.h"

namespace kestrando {

TValue PendingReadWords = Nil;

namespace {

constexpr uint16_t DepthLimit = 65535;

// The levels of a line still open on the value stack; an unwinding error
// takes them off again.
class TOpenLevels {
public:
    TOpenLevels() = default;
    TOpenLevels(const TOpenLevels&) = delete;
    TOpenLevels& operator=(const TOpenLevels&) = delete;
    ~TOpenLevels()
    {
        for (; count_ > 0; --count_)
            PopValue();
    }
    void Push(TValue v)
    {
        PushValue(v);
        ++count_;
    }
    TValue Pop()
    {
        --count_;
        return PopValue();
    }

private:
    unsigned count_ = 0;
};

// A marker on the value stack: a cell with nil first and rest that carries
// the blank count of the bracket that opened the level above it.
bool IsMarker(TValue v) { return v != Nil && Cell(v).First == Nil; }

TValue MakeTokenWord()
{
    std::string_view text = TokenText();
    uint8_t prefix = 0;
    if (!text.empty() && (text[0] == '"' || text[0] == ':')) {
        // The mark is split off and kept as the prefix: "abc becomes the word abc with the prefix
        // ".
        prefix = static_cast<uint8_t>(text[0]);
        text.remove_prefix(1);
    }
    return MakePrefixedWord(prefix, TokenLength, MakeWord(text));
}

// Parses text put into LineBuffer; the line being read and LoadingSource
// are kept and restored.
class TStringSource {
public:
    explicit TStringSource(std::string_view text) : loading_(LoadingSource)
    {
        // While this is set, characters would come from SourceFile instead of LineBuffer.
        LoadingSource = false;
        // The line must be saved before SetLineBuffer overwrites it. There is one backup buffer,
        // so a second TStringSource must not be made while one is alive.
        std::memcpy(LineBackupBuffer, LineBuffer, LineBufferSize);
        SetLineBuffer(text);
    }
    ~TStringSource()
    {
        std::memcpy(LineBuffer, LineBackupBuffer, LineBufferSize);
        LoadingSource = loading_;
    }
    TStringSource(const TStringSource&) = delete;
    TStringSource& operator=(const TStringSource&) = delete;

    TValue Parse()
    {
        StartStringSource(false);
        return NilToEmptyList(ParseTokens());
    }

private:
    bool loading_;
};

// Leaves TokenizerMode at LogoTokens on every way out, not at the value it had before.
class TTokenizerModeReset {
public:
    TTokenizerModeReset() = default;
    TTokenizerModeReset(const TTokenizerModeReset&) = delete;
    TTokenizerModeReset& operator=(const TTokenizerModeReset&) = delete;
    ~TTokenizerModeReset() { TokenizerMode = LogoTokens; }
};

}  // namespace

void InitReader()
{
    // The root gets a valid value before the collector is told of it.
    PendingReadWords = Nil;
    Protect(PendingReadWords);
}

TValue ParseTokens()
{
    // The current level, newest item first.
    LocalRoot level;
    uint16_t depth = 1;
    TOpenLevels open;
    for (;;) {
        if (TokenKind == WordToken) {
            const TValue word = MakeTokenWord();
            level = Cons(BlankCount, word, level);
            // The count belongs to the first item after a continuation, so it is cleared once a
            // cell has taken it.
            BlankCount = 0;
            NextToken();
            continue;
        }
        if (TokenKind == OpenBracketToken) {
            // At the limit a bracket opens no level, which keeps depth from wrapping around.
            if (depth < DepthLimit) {
                open.Push(level);
                // The marker lies above the saved level, so closing the bracket meets the marker
                // first.
                if (BlankCount != 0) {
                    open.Push(Cons(BlankCount, Nil, Nil));
                    BlankCount = 0;
                }
                level = Nil;
                ++depth;
            }
            NextToken();
            continue;
        }
        // Items were consed newest first. For a [b c], the inner level c b is turned to b c and
        // put before a; the final turn gives a [b c].
        level = ReverseOnto(level, Nil);
        if (depth == 1) {
            if (TokenKind == CloseBracketToken) {
                SetError(UnmatchedCloseBracket, Nil);
            }
            break;
        }
        // An empty inner list must be stored as EmptyList: a cell whose First is Nil would look
        // like a marker.
        const TValue closed = level == Nil ? EmptyList : TValue(level);
        TValue outer = open.Pop();
        uint8_t blanks = 0;
        if (IsMarker(outer)) {
            blanks = Cell(outer).Blanks;
            outer = open.Pop();
        }
        level = Cons(blanks, closed, outer);
        // The end token is not consumed, so it goes on to close every level still open.
        if (TokenKind == CloseBracketToken)
            NextToken();
        --depth;
    }
    // After an unmatched bracket, the rest of the line is skipped.
    while (TokenKind != EndToken)
        NextToken();
    if (ReadFromMode != 1)
        PendingReadWords = Nil;
    return level;
}

TValue ReadAndParseLine()
{
    ReadSourceLine(false);
    return ParseTokens();
}

TValue ParseText(std::string_view text)
{
    TStringSource source(text);
    return source.Parse();
}

TValue ParseBuffer(std::string_view text)
{
    TTokenizerModeReset reset;
    // The length is given because the zero would otherwise end the search set. With no match,
    // substr takes the whole text.
    const size_t end = text.find_first_of(std::string_view("\0\r", 2));
    TStringSource source(text.substr(0, end));
    return source.Parse();
}

TValue ParseString(std::string_view text)
{
    // Clearing the old error makes the test below speak for this text alone.
    SetError(0, Nil);
    if (text.empty())
        return EmptyList;
    const TValue list = ParseBuffer(text);
    return ErrorCode != 0 ? EmptyList : list;
}

}  // namespace kestrando

/*
 * Reads, cuts, builds and compares words whatever their form: text atom, number, symbol or
 * prefixed word. NextChar is the core: it moves a cursor through these forms one character at a
 * time, and the cutting, copying and cursor comparisons are built on it. The string comparisons
 * work on buffers instead, folded by the shared IgnoreCase setting. InitWords must run before any
 * function that can answer EmptyWord, which is nil until then.
 */
#include "interpreter/values/words.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "interpreter/base/error_codes.h"
#include "interpreter/base/error_state.h"
#include "interpreter/base/fatal_errors.h"
#include "interpreter/heap/objects.h"
#include "interpreter/heap/roots.h"
#include "interpreter/values/number_atoms.h"
#include "interpreter/values/number_format.h"
#include "native/code_page_case.h"

namespace kestrando {

// Only the value 1 folds case. Changing it changes the order given by CompareBuffers, by which the
// word tree is searched.
uint8_t IgnoreCase = 1;
TValue EmptyWord = Nil;

namespace {

constexpr uint16_t BadTagInText = 101;
constexpr uint16_t BadTagInWordLength = 106;

[[noreturn]] void BadTag(TValue v, const char* where, uint16_t code)
{
    std::printf("\r\n?SysTag=%u v %s --> ", static_cast<unsigned>(TagOf(v)), where);
    // Flushed first so that the message is out before InternalError, which does not return.
    std::fflush(stdout);
    InternalError(code);
}

bool IsPrefixCharacter(uint8_t c) { return c == '"' || c == ':'; }

// Takes the cursors by value, so the caller's own do not move. It reads both words to their ends,
// and a word that runs out first sorts first: ab comes before abc.
template <typename Fold> int CompareCursors(TCharCursor a, TCharCursor b, Fold fold)
{
    for (;;) {
        uint8_t ca = 0;
        uint8_t cb = 0;
        const bool moreA = NextChar(a, ca);
        const bool moreB = NextChar(b, cb);
        if (!moreA || !moreB)
            return moreA ? 1 : moreB ? -1 : 0;
        ca = fold(ca);
        cb = fold(cb);
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
}

uint8_t NoFold(uint8_t c) { return c; }

std::string_view AtMostString(std::string_view s) { return s.substr(0, std::min(s.size(), MaxStringLength)); }

}  // namespace

void InitWords()
{
    // The empty word is a prefixed word with no prefix, printed length 0 and no inner word. This
    // one object is shared by its users and stays protected.
    EmptyWord = MakePrefixedWord(0, 0, Nil);
    Protect(EmptyWord);
    IgnoreCase = 1;
    RealDecimals = 2;
}

uint8_t FoldCase(uint8_t c) { return IgnoreCase == 1 ? UpCaseChar(c) : c; }

bool NextChar(TCharCursor& k, uint8_t& c)
{
    c = 0;
    // Once Object is nil, either the formatted text of a number remains to be read or the word is
    // finished.
    if (k.Object == Nil) {
        if (k.Position >= k.NumberText.size())
            return false;
        c = static_cast<uint8_t>(k.NumberText[k.Position++]);
        return true;
    }
    while (k.Object != Nil) {
        switch (TagOf(k.Object)) {
        case TTag::ListCell:
            k.Object = Nil;
            break;
        case TTag::Symbol:
            k.Object = Symbol(k.Object).Name;
            break;
        case TTag::PrefixedWord: {
            const TPrefixedWord& word = PrefixedWord(k.Object);
            // The cursor is moved to the inner word before the prefix is answered, so the next
            // call carries on with the first character of the text.
            k.Position = 0;
            k.Object = word.Word;
            if (word.Prefix != 0) {
                c = word.Prefix;
                return true;
            }
            break;
        }
        case TTag::Atom: {
            const TAtom& atom = Atom(k.Object);
            if (atom.Kind == TextKind) {
                if (k.Position < atom.Length) {
                    c = AtomData(k.Object)[k.Position++];
                    return true;
                }
                // Position returns to 0 here, so with no number text set later calls find nothing
                // more to read.
                k.Position -= atom.Length;
                k.Object = Nil;
            } else if (atom.Kind < ArrayKind) {
                // A number is formatted once and then read from the cursor's own text. For 42 this
                // call answers 4, and the next one takes 2 at the top of the function.
                k.NumberText = FormatNumber(k.Object, false);
                k.Object = Nil;
                k.Position = 1;
                c = static_cast<uint8_t>(k.NumberText[0]);
                return true;
            } else {
                // An array has no characters and ends the word, as a list cell does.
                k.Object = Nil;
            }
            break;
        }
        default:
            BadTag(k.Object, "NextChar", BadTagInText);
        }
    }
    return false;
}

std::string getstring(TValue value)
{
    if (value != Nil && TagOf(value) == TTag::Atom && Atom(value).Kind == TextKind)
        return std::string(TextAtomView(value));
    std::string s;
    if (value != Nil) {
        // The tag is tested here although NextChar would also reject it, so that the message names
        // this function.
        const TTag tag = TagOf(value);
        if (tag != TTag::ListCell && tag != TTag::Symbol && tag != TTag::PrefixedWord && tag != TTag::Atom)
            BadTag(value, "getstring", BadTagInText);
    }
    TCharCursor cursor(value);
    uint8_t c = 0;
    // The size is tested first, so a long word is cut at MaxStringLength without reading further.
    while (s.size() < MaxStringLength && NextChar(cursor, c))
        s += static_cast<char>(c);
    return s;
}

uint8_t FirstChar(TValue value)
{
    // The forms the reader makes, without a cursor.
    if (value != Nil && TagOf(value) == TTag::PrefixedWord) {
        const TPrefixedWord word = PrefixedWord(value);
        if (word.Prefix != 0)
            return word.Prefix;
        if (word.Word == Nil)
            return 0;
        // The inner word may be something other than a text atom, a number for instance, and then
        // falls through to the cursor below.
        value = word.Word;
    }
    if (value != Nil && TagOf(value) == TTag::Atom && Atom(value).Kind == TextKind)
        return Atom(value).Length != 0 ? AtomData(value)[0] : 0;
    if (value != Nil) {
        const TTag tag = TagOf(value);
        if (tag != TTag::ListCell && tag != TTag::Symbol && tag != TTag::PrefixedWord && tag != TTag::Atom)
            BadTag(value, "FirstChar", BadTagInText);
    }
    TCharCursor cursor(value);
    uint8_t c = 0;
    // 0 stands for no character, so a word that begins with code 0 looks the same as an empty one.
    return NextChar(cursor, c) ? c : 0;
}

// Counts without walking the characters: a prefixed word carries its printed length, while a
// number has to be formatted, so 42 gives 2.
uint16_t WordLength(TValue value)
{
    if (value == Nil)
        return 0;
    switch (TagOf(value)) {
    case TTag::ListCell:
        return 0;
    case TTag::Symbol:
        return WordLength(Symbol(value).Name);
    case TTag::PrefixedWord:
        return PrefixedWord(value).PrintedLength;
    case TTag::Atom: {
        const uint8_t kind = Atom(value).Kind;
        if (kind == TextKind)
            return Atom(value).Length;
        if (kind < ArrayKind)
            return static_cast<uint16_t>(FormatNumber(value, false).size());
        return 0;
    }
    default:
        InternalError(BadTagInWordLength);
    }
}

bool IsBinaryAtom(TValue value)
{
    return value != Nil && TagOf(value) == TTag::Atom && Atom(value).Kind >= IntegerKind &&
           Atom(value).Kind < ArrayKind;
}

TValue MakeWord(std::string_view chars)
{
    // The characters are copied after the allocation, so chars must still be valid once MakeAtom
    // has run. A leading quote or colon stays ordinary text here.
    const TValue atom = MakeAtom(TextKind, chars.size());
    // An empty view may hold a null pointer, which memcpy must not be given.
    if (!chars.empty())
        std::memcpy(AtomData(atom), chars.data(), chars.size());
    return atom;
}

// Takes count characters after the first skip, fewer when the word ends sooner. With hello, skip 1
// and count 65535 the count becomes 4 and the piece is ello. A skip equal to the length gives
// EmptyWord, and a larger one sets an error and answers nil, unless count is 0, which is answered
// before the check.
TValue SubWord(TValue word, uint16_t skip, uint16_t count, bool keepPrefix)
{
    if (count == 0)
        return EmptyWord;
    const uint16_t length = WordLength(word);
    if (length < skip) {
        SetError(WordIndexBeyondEnd, word);
        return Nil;
    }
    count = std::min<uint16_t>(count, length - skip);
    if (count == 0)
        return EmptyWord;
    TCharCursor cursor(word);
    uint8_t c = 0;
    // Runs skip + 1 times, so c ends up holding the first character of the piece.
    for (unsigned i = 0; i <= skip; ++i)
        NextChar(cursor, c);
    uint8_t prefix = 0;
    uint16_t remaining = count;
    // A leading quote or colon becomes the prefix and leaves the text. The first two characters of
    // :abc give the prefix colon, the text a and the printed length 2.
    if (keepPrefix && IsPrefixCharacter(c)) {
        prefix = c;
        --remaining;
    }
    LocalRoot text;
    if (remaining > 0) {
        // The cursor's object needs protection while MakeAtom allocates, because reading goes on
        // from it afterwards.
        ProtectGuard guard(cursor.Object);
        text = MakeAtom(TextKind, remaining);
        uint8_t* data = AtomData(text);
        uint16_t filled = 0;
        // c was already taken from the cursor, so unless it became the prefix it must be stored
        // before reading on.
        if (prefix == 0)
            data[filled++] = c;
        while (filled < remaining && NextChar(cursor, c))
            data[filled++] = c;
    }
    if (!keepPrefix)
        return text;
    // The length passed on is count and not remaining, because the prefix counts as a printed
    // character.
    return MakePrefixedWord(prefix, count, text);
}

TValue WordHead(TValue word, uint16_t n) { return SubWord(word, 0, n, true); }

TValue WordButFirst(TValue word)
{
    // Dropping the prefix leaves exactly the inner word, which is answered as it is, without a
    // copy.
    if (word != Nil && TagOf(word) == TTag::PrefixedWord && PrefixedWord(word).Prefix != 0 &&
        PrefixedWord(word).Word != Nil)
        return PrefixedWord(word).Word;
    // SubWord reduces 65535 to what is left. An empty word is shorter than the skip of 1 and so
    // sets its error.
    return SubWord(word, 1, 65535, true);
}

uint16_t CopyWordChars(TValue word, uint16_t skip, std::span<char> destination)
{
    TCharCursor cursor(word);
    uint8_t c = 0;
    uint16_t skipped = 0;
    // The count is tested before NextChar; the other way round, one character too many would be
    // consumed.
    while (skipped < skip && NextChar(cursor, c))
        ++skipped;
    size_t copied = 0;
    while (copied < destination.size() && NextChar(cursor, c))
        destination[copied++] = static_cast<char>(c);
    // The answer is the position reached, usable as the next skip when copying in portions: skip 2
    // with room for 2 in a word of five characters gives 4. No terminating zero is written.
    return static_cast<uint16_t>(skipped + copied);
}

int CompareWords(TValue a, TValue b)
{
    // The same object is equal to itself, which saves reading it twice.
    if (a == b)
        return 0;
    return CompareCursors(TCharCursor(a), TCharCursor(b), FoldCase);
}

int CompareWordsExact(TValue a, TValue b)
{
    if (a == b)
        return 0;
    return CompareCursors(TCharCursor(a), TCharCursor(b), NoFold);
}

int CompareWordTexts(TValue a, TValue b) { return CompareBuffers(getstring(a), getstring(b)); }

// Both sides are brought to string length before comparing, so the string's characters beyond
// MaxStringLength do not count.
int CompareStringToWord(std::string_view s, TValue word) { return CompareBuffers(AtMostString(s), getstring(word)); }

int CompareWordToString(TValue word, std::string_view s) { return CompareBuffers(getstring(word), AtMostString(s)); }

// The first differing character decides after folding, compared as unsigned codes; if there is
// none, the shorter buffer comes first. With IgnoreCase at 1, Word and WORD give 0, and ab against
// abc gives -1.
int CompareBuffers(std::string_view a, std::string_view b)
{
    const size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i) {
        const uint8_t ca = FoldCase(static_cast<uint8_t>(a[i]));
        const uint8_t cb = FoldCase(static_cast<uint8_t>(b[i]));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

int CompareStrings(std::string_view a, std::string_view b) { return CompareBuffers(AtMostString(a), AtMostString(b)); }

}  // namespace kestrando

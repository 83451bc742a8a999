/*
 * Turns Logo values into characters and sends them through the output channel. PrintValue is the
 * main entry: it resets the separator and column, picks the form with or without outer brackets,
 * and closes off a text that used up its budget. Lists are walked by PrintListItems, while words
 * go through PrintWord, whose TWordWalk remembers across the word's parts what was written. On a
 * readable channel that walk adds the backslashes. SeparatorState is shared by these functions and
 * decides where blanks go.
 */
#include "interpreter/output/printer.h"

#include <string>
#include <string_view>
#include <vector>

#include "interpreter/base/fatal_errors.h"
#include "interpreter/heap/objects.h"
#include "interpreter/output/output_channels.h"
#include "interpreter/values/number_atoms.h"
#include "interpreter/values/number_format.h"
#include "texts/ui_strings.h"

namespace kestrando {

// What came last: 0 nothing that needs a blank, 1 a closed list, 2 a word. A word puts a blank
// after 1 and 2, a list only after 2, so the items of [a [b] [c] d] print as a [b][c] d.
uint8_t SeparatorState = 0;
uint8_t FormatOption = 0;

namespace {

constexpr int NoNextChar = -1;

bool IsListValue(TValue v) { return v == Nil || TagOf(v) == TTag::ListCell; }

bool IsWordTag(TTag tag) { return tag == TTag::Atom || tag == TTag::PrefixedWord || tag == TTag::Symbol; }

// The bit lies inside the destination bits, so destinations 2, 3, 6 and 7 are the readable ones.
bool Readable() { return (OutputChannel & ChannelReadable) != 0; }

// 0 cannot be the mark for this, as it means no limit.
bool BudgetExhausted() { return PrintBudget == 1; }

// An object that no printer path knows: its tag to the standard output text.
[[noreturn]] void BrokenTag(TValue v, uint16_t code)
{
    // Goes straight to the sink, past the channel and the budget, so the tag appears even during a
    // capture.
    if (StandardOutputText)
        StandardOutputText->Write("<" + std::to_string(static_cast<unsigned>(TagOf(v))) + ">");
    InternalError(code);
}

bool IsDigit(int c) { return c >= '0' && c <= '9'; }

// Characters that the reader would take as a token boundary or an escape.
bool IsSpecial(uint8_t c)
{
    switch (c) {
    case 0:
    case ' ':
    case '"':
    case '(':
    case ')':
    case '*':
    case '+':
    case '-':
    case '/':
    case ';':
    case '<':
    case '=':
    case '>':
    case '[':
    case ']':
    case '\\':
    case '~':
        return true;
    default:
        return false;
    }
}

// Special characters that a backslash must keep from ending a quoted word
// or a word's text at its end.
bool NeedsEscapeAlone(uint8_t c) { return c == ' ' || c == '[' || c == ']' || c == '~' || c == '\\'; }

bool IsComparisonPair(uint8_t h, uint8_t c) { return (h == '<' && (c == '>' || c == '=')) || (h == '>' && c == '='); }

// The walk through the parts of one word: prefix, inner word, name.
struct TWordWalk {
    // Start: nothing seen yet. AfterQuote: the opening quote was just written. Inside: later
    // characters, where special ones need a backslash. Holding: a special first character is kept
    // back, because its form depends on what follows.
    enum : uint8_t { Start, AfterQuote, Inside, Holding } State = Start;
    uint8_t Held = 0;
    // Tells a number whether it begins the word or follows other text.
    bool Written = false;
};

void Emit(TWordWalk& walk, uint8_t c)
{
    PutOutputChar(c);
    walk.Written = true;
}

// A character that is not special; control characters as a backslash and
// their code. A code is ended by a period when a digit or a separator that
// the reader would take into it follows.
void EmitPlain(TWordWalk& walk, uint8_t c, int next)
{
    // Code 7 followed by the digit 1 becomes \7.1; without the period it would read as code 71.
    if (c >= 32) {
        Emit(walk, c);
        return;
    }
    Emit(walk, '\\');
    PutOutputString(std::to_string(c));
    if (IsDigit(next) || next == '.' || next == static_cast<uint8_t>(DecimalSeparator))
        PutOutputChar('.');
}

// A held character that text now follows.
void ReleaseHeld(TWordWalk& walk, uint8_t followedBy)
{
    // A sign before a digit stays bare, so the text -5 prints as -5, while -a prints as \-a.
    if (!((walk.Held == '+' || walk.Held == '-') && IsDigit(followedBy)))
        Emit(walk, '\\');
    Emit(walk, walk.Held);
    walk.State = TWordWalk::Inside;
}

void ReadableChar(TWordWalk& walk, uint8_t c, int next)
{
    const bool special = IsSpecial(c);
    switch (walk.State) {
    case TWordWalk::Start:
        if (special) {
            walk.Held = c;
            walk.State = TWordWalk::Holding;
            return;
        }
        EmitPlain(walk, c, next);
        break;
    case TWordWalk::AfterQuote:
        if (special) {
            // Right after the opening quote most special characters can stand bare; only those
            // that would end or alter the quoted word get a backslash.
            if (NeedsEscapeAlone(c))
                Emit(walk, '\\');
            Emit(walk, c);
        } else {
            EmitPlain(walk, c, next);
        }
        break;
    case TWordWalk::Inside:
        // Within a word the special characters are escaped: a+b prints as a\+b.
        if (special) {
            Emit(walk, '\\');
            Emit(walk, c);
        } else {
            EmitPlain(walk, c, next);
        }
        break;
    case TWordWalk::Holding:
        if (special) {
            // <> <= >= stay as they are only as the whole word, where the
            // reader takes them as one operator.
            if (IsComparisonPair(walk.Held, c) && next == NoNextChar) {
                Emit(walk, walk.Held);
                Emit(walk, c);
            } else {
                // Two special characters that are not a lone comparison operator are both escaped,
                // so ** prints as \*\* and <=x as \<\=x.
                Emit(walk, '\\');
                Emit(walk, walk.Held);
                Emit(walk, '\\');
                Emit(walk, c);
            }
        } else {
            ReleaseHeld(walk, c);
            EmitPlain(walk, c, next);
        }
        break;
    }
    // The first special character returns before this line and leaves the walk in Holding; the
    // other paths end here.
    walk.State = TWordWalk::Inside;
}

// Anything but a character of a word's text ends a held character as text.
void FlushHeldBefore(TWordWalk& walk, uint8_t c)
{
    if (walk.State == TWordWalk::Holding)
        ReleaseHeld(walk, c);
}

void PrintText(TWordWalk& walk, TValue atom)
{
    const uint16_t length = Atom(atom).Length;
    if (!Readable()) {
        const auto* data = reinterpret_cast<const char*>(AtomData(atom));
        PutOutputString(std::string_view(data, length));
        // An empty text does not count as written, so a number after it would still begin the
        // word.
        walk.Written = walk.Written || length != 0;
        walk.State = TWordWalk::Inside;
        return;
    }
    // The atom does not move: the printer allocates nothing on the heap.
    const uint8_t* data = AtomData(atom);
    // The last character gets NoNextChar, which lets a pair such as <> be recognized as the whole
    // word.
    for (uint16_t i = 0; i < length; ++i)
        ReadableChar(walk, data[i], i + 1 < length ? data[i + 1] : NoNextChar);
}

// Follows a symbol to its name and a prefixed word to its inner word until an atom is reached. The
// same walk is passed down, so the escaping depends on what the outer parts have already written.
void PrintWordPart(TWordWalk& walk, TValue v)
{
    switch (TagOf(v)) {
    case TTag::Symbol:
        PrintWordPart(walk, Symbol(v).Name);
        return;
    case TTag::PrefixedWord: {
        const uint8_t prefix = PrefixedWord(v).Prefix;
        const TValue inner = PrefixedWord(v).Word;
        if (prefix != 0) {
            // Only a quote that begins the word opens a quoted word; a later one is plain text and
            // is escaped on a readable channel.
            if (prefix == '"' && walk.State == TWordWalk::Start) {
                walk.State = TWordWalk::AfterQuote;
            } else {
                FlushHeldBefore(walk, prefix);
                if (prefix == '"' && Readable())
                    Emit(walk, '\\');
                walk.State = TWordWalk::Inside;
            }
            Emit(walk, prefix);
        }
        if (inner != Nil)
            PrintWordPart(walk, inner);
        return;
    }
    case TTag::Atom:
        break;
    default:
        BrokenTag(v, 102);
    }
    const uint8_t kind = Atom(v).Kind;
    if (kind == TextKind) {
        PrintText(walk, v);
        return;
    }
    std::string text;
    if (kind >= ArrayKind) {
        text = "{";
        // An array prints as a short label in braces, ending in the distance of its kind from
        // ArrayKind, not as its contents.
        text += MessageText(1);
        text += std::to_string(kind - ArrayKind);
        text += "}";
    } else {
        text = FormatNumber(v, !walk.Written && (!Readable() || FormatOption != 0));
    }
    // The first character of the text settles the held one: a held minus before 5 needs no
    // backslash.
    FlushHeldBefore(walk, static_cast<uint8_t>(text[0]));
    for (char c : text)
        Emit(walk, static_cast<uint8_t>(c));
    walk.State = TWordWalk::Inside;
}

void PrintWordItem(TValue v)
{
    if (SeparatorState != 0)
        PutOutputChar(' ');
    SeparatorState = 2;
    PrintWord(v);
}

void WrapIfNeeded()
{
    // Tested before an item is written, so a line may run past the width by the item that crosses
    // it. With width 50, the break comes before the first item that would start with the column at
    // 51 or more.
    if (PrintWidth == 0 || PrintColumn <= PrintWidth)
        return;
    if ((OutputChannel & ChannelNoTilde) == 0)
        PutOutputString(" ~");
    PutOutputString("\r\n ");
    // The new line already begins with a blank, so the next item must not add one.
    SeparatorState = 0;
}

void OpenList()
{
    if (SeparatorState == 2)
        PutOutputChar(' ');
    SeparatorState = 0;
    // The blank above may have pushed the column past the width, so the test comes after it and
    // before the bracket.
    WrapIfNeeded();
    PutOutputChar('[');
}

void CloseList()
{
    PutOutputChar(']');
    SeparatorState = 1;
}

// An item of a list: a word, nothing for nil; lists are opened by the walk.
void PrintLeafItem(TValue v)
{
    if (v == Nil)
        return;
    if (!IsWordTag(TagOf(v)))
        BrokenTag(v, 103);
    PrintWordItem(v);
}

}  // namespace

void PutNewline()
{
    PutOutputString("\r\n");
    SeparatorState = 0;
}

void PrintWord(TValue v)
{
    TWordWalk walk;
    PrintWordPart(walk, v);
    // Holding here means the word was one special character. It is written bare, as with +, unless
    // it needs a backslash even alone: [ gives \[.
    if (walk.State != TWordWalk::Holding)
        return;
    if (Readable() && NeedsEscapeAlone(walk.Held))
        PutOutputChar('\\');
    PutOutputChar(walk.Held);
}

void PrintItem(TValue v)
{
    if (v == Nil)
        return;
    if (TagOf(v) == TTag::ListCell) {
        OpenList();
        PrintListItems(v);
        CloseList();
        return;
    }
    PrintLeafItem(v);
}

// Keeps the unfinished outer lists in a vector instead of calling itself, so deep nesting does not
// use up the call stack. For [a [b c] d] the rest [d] is pushed at the inner list, b and c are
// written, then the bracket is closed and the walk goes on with d.
void PrintListItems(TValue list)
{
    // The rests of the enclosing lists still to be written.
    std::vector<TValue> outer;
    TValue cell = list;
    for (;;) {
        while (cell != Nil && !BudgetExhausted()) {
            const uint8_t blanks = Cell(cell).Blanks;
            const TValue item = Cell(cell).First;
            // Moved on before the item is handled, because the value pushed for an inner list must
            // be the rest after it.
            cell = Cell(cell).Rest;
            // Blanks holds the indentation plus one: 3 gives a tilde, a line end and two blanks,
            // and 0 means no break.
            if ((OutputChannel & ChannelLayout) != 0 && blanks != 0) {
                PutOutputString(" ~\r\n");
                for (unsigned i = 1; i < blanks; ++i)
                    PutOutputChar(' ');
                SeparatorState = 0;
            }
            WrapIfNeeded();
            if (item != Nil && TagOf(item) == TTag::ListCell) {
                OpenList();
                outer.push_back(cell);
                cell = item;
                continue;
            }
            PrintLeafItem(item);
        }
        // Once the budget is used up the open brackets are left unclosed; their characters would
        // be dropped anyway.
        if (outer.empty() || BudgetExhausted())
            return;
        CloseList();
        cell = outer.back();
        outer.pop_back();
    }
}

void PrintValue(TValue v, bool showForm)
{
    SeparatorState = 0;
    PrintColumn = 0;
    const uint8_t destination = OutputChannel & ChannelDestination;
    // Text and plain capture do not wrap. PrintWidth itself is cleared, so a caller that still
    // needs it must save it.
    if (destination == DestinationText || destination == DestinationCapture)
        PrintWidth = 0;
    const bool printline = (OutputChannel & ChannelPrintline) != 0;
    if (showForm || !IsListValue(v)) {
        PrintItem(v);
        if (printline)
            PutNewline();
    } else if (!printline) {
        PrintListItems(v);
    } else if (v == Nil || (Cell(v).First == Nil && Cell(v).Rest == Nil)) {
        // An empty list has no items to loop over but still takes one empty line.
        PutNewline();
    } else {
        // Top-level items get a line each, and an item that is a list loses its brackets: [[a b]
        // c] gives a b and then c.
        for (TValue cell = v; cell != Nil && !BudgetExhausted(); cell = Cell(cell).Rest) {
            const TValue item = Cell(cell).First;
            if (IsListValue(item))
                PrintListItems(item);
            else
                PrintItem(item);
            PutNewline();
        }
    }
    if (BudgetExhausted()) {
        // The limit is lifted first, or the dots would be dropped too. With a budget of 6, five
        // characters come out, and a value that long or longer ends in the dots.
        PrintBudget = 0;
        PutOutputString(" ...");
    }
    // A budget holds for one value; the caller sets it again for the next.
    PrintBudget = 0;
}

void PrintQuotedItem(TValue v)
{
    // From destination 2 upwards a word gets a quote in front, while numbers, lists and Nil do
    // not.
    if ((OutputChannel & ChannelDestination) >= DestinationEditor && v != Nil && IsWordTag(TagOf(v)) && !IsNumber(v))
        PutOutputChar('"');
    // Without this a blank could come between the quote and the word.
    SeparatorState = 0;
    PrintItem(v);
}

void PrintPropertyPairs(TValue list)
{
    bool first = true;
    TValue cell = list;
    // The list alternates names and values, and a last name without a value is left out. [a 1 b 2]
    // gives the lines a 1 and b 2, with a line end between pairs but none after the last.
    while (cell != Nil && Cell(cell).Rest != Nil) {
        const TValue key = Cell(cell).First;
        const TValue rest = Cell(cell).Rest;
        const TValue value = Cell(rest).First;
        cell = Cell(rest).Rest;
        if (!first)
            PutNewline();
        first = false;
        SeparatorState = 0;
        // Long values wrap after column 50; the width stays set after the call.
        PrintWidth = 50;
        PrintColumn = 0;
        PrintItem(key);
        PrintItem(value);
    }
}

}  // namespace kestrando

// readlist, readword and readchar from the console, a file or a variable.
#include "interpreter/base/error_state.h"
#include "interpreter/heap/objects.h"
#include "interpreter/heap/roots.h"
#include "interpreter/host/console_service.h"
#include "interpreter/io/text_files.h"
#include "interpreter/io/text_io.h"
#include "interpreter/io/text_io_internal.h"
#include "interpreter/reader/reader.h"
#include "interpreter/reader/reader_input.h"
#include "interpreter/values/list_building.h"
#include "interpreter/values/value_predicates.h"
#include "interpreter/values/words.h"
#include "interpreter/workspace/workspace.h"

namespace kestrando {

namespace {

// Reads a line, a word or a character from the source that ReadFromMode selects: 1 is a file, 2 a
// variable, otherwise the console. For files and the console, readword takes the first word of a
// parsed line and leaves the others in PendingReadWords, which the next readword or readlist uses
// up before a new line is read. For a variable, ReadLineIndex and ReadWordIndex hold the position
// instead, and AllRead in ReadLineIndex marks the end.
constexpr char EndOfFileChar = 26;

TValue Rest(TValue cell) { return Cell(cell).Rest; }

bool NoItemLeft(TValue cell) { return cell == Nil || Cell(cell).First == Nil; }

// The cell after skipping n items; nil when fewer are left.
TValue SkipItems(TValue cell, unsigned n)
{
    for (; n > 0 && !NoItemLeft(cell); --n)
        cell = Rest(cell);
    return NoItemLeft(cell) ? Nil : cell;
}

// A line read from the readfrom file or the keyboard, or the words readword
// left of the last one.
TValue NextLineItems()
{
    if (PendingReadWords != Nil) {
        const TValue pending = PendingReadWords;
        PendingReadWords = Nil;
        return pending;
    }
    // LoadingSource is off just while this line is read and parsed; its former value is then put
    // back.
    const bool loading = LoadingSource;
    LoadingSource = false;
    ReadListLine(false);
    const TValue line = ParseTokens();
    LoadingSource = loading;
    CloseExhaustedReadFrom();
    return line;
}

}  // namespace

TValue ReadFromVariable(bool wholeLine)
{
    const TValue symbol = FindWord(ReadFromName);
    // A variable without a value ends the redirection, so later reads go to the console.
    if (symbol == Nil || Symbol(symbol).Value == Nil) {
        ReadFromMode = 0;
        return EmptyList;
    }
    if (ReadLineIndex == AllRead)
        return EmptyList;
    const TValue value = Symbol(symbol).Value;
    LocalRoot rest;
    if (!IsList(value)) {
        // A value that is not a list is one line of one word; once either index has moved, it is
        // used up.
        if (ReadLineIndex != 0 || ReadWordIndex != 0) {
            ReadLineIndex = AllRead;
            return EmptyList;
        }
        rest = Cons(0, value, Nil);
    } else {
        TValue cell = SkipItems(value, ReadLineIndex);
        for (;;) {
            if (cell == Nil) {
                ReadLineIndex = AllRead;
                return EmptyList;
            }
            const TValue item = Cell(cell).First;
            if (IsList(item)) {
                rest = item;
            } else {
                // Cons can move heap objects, so the cell is held in a root and taken back from it
                // afterwards.
                LocalRoot held(cell);
                rest = Cons(0, item, Nil);
                cell = held;
            }
            if (ReadWordIndex == 0)
                break;
            rest = SkipItems(rest, ReadWordIndex);
            if (rest != Nil)
                break;
            ++ReadLineIndex;
            ReadWordIndex = 0;
            // Skipping zero items still turns a cell without an item into Nil, which the test at
            // the top of the loop expects.
            cell = SkipItems(Rest(cell), 0);
        }
    }
    if (wholeLine) {
        ++ReadLineIndex;
        ReadWordIndex = 0;
        return NilToEmptyList(rest);
    }
    if (NoItemLeft(rest)) {
        // An empty line gives one empty list. The non-zero word index makes the next word read go
        // on to the following line instead of meeting this one again.
        ReadWordIndex = AllRead;
        return EmptyList;
    }
    ++ReadWordIndex;
    return Cell(rest).First;
}

TValue readlist()
{
    if (ReadFromMode == 2)
        return ReadFromVariable(true);
    return NilToEmptyList(NextLineItems());
}

TValue readword()
{
    if (ReadFromMode == 2)
        return ReadFromVariable(false);
    const TValue line = NextLineItems();
    if (NoItemLeft(line)) {
        PendingReadWords = Nil;
        return EmptyWord;
    }
    PendingReadWords = NoItemLeft(Rest(line)) ? Nil : Rest(line);
    return Cell(line).First;
}

TValue readchar()
{
    char c = ' ';
    if (ReadFromMode == 1) {
        TTextFileSource* file = ReadFromSourceFile();
        c = !file || file->AtFileEnd() ? EndOfFileChar : static_cast<char>(file->ReadStoredChar());
    } else if (ReadFromMode == 2) {
        // A whole item is used up for one character: the word hello gives h, and a list gives its
        // opening bracket.
        const TValue item = ReadFromVariable(false);
        if (ReadLineIndex == AllRead) {
            c = EndOfFileChar;
        } else {
            switch (ValueClass(item)) {
            case ListClass:
                c = '[';
                break;
            case WordClass:
                c = static_cast<char>(FirstChar(item));
                break;
            case EmptyArrayClass:
            case ArrayClass:
                c = '{';
                break;
            default:
                break;
            }
        }
    } else {
        c = static_cast<char>(ConsoleReadKey());
    }
    // The words readword left are given up, so the next line read starts afresh.
    PendingReadWords = Nil;
    if (ErrorCode != 0)
        return Nil;
    return MakeWord(std::string_view(&c, 1));
}

bool AtEndOfInput()
{
    if (ReadFromMode == 1) {
        TTextFileSource* file = ReadFromSourceFile();
        // Words still pending count as input even when the file itself is at its end.
        return PendingReadWords == Nil && (!file || file->AtEnd());
    }
    return ReadFromMode == 2 && ReadLineIndex == AllRead;
}

}  // namespace kestrando

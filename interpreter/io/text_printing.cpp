// print, show and type into the text window, a box or a redirection.
#include "interpreter/heap/objects.h"
#include "interpreter/heap/roots.h"
#include "interpreter/heap/value_stack.h"
#include "interpreter/io/text_io.h"
#include "interpreter/io/text_io_internal.h"
#include "interpreter/output/output_channels.h"
#include "interpreter/output/printer.h"
#include "interpreter/reader/reader_input.h"
#include "interpreter/values/list_building.h"
#include "interpreter/values/value_predicates.h"
#include "interpreter/workspace/workspace.h"

namespace kestrando {

namespace {

// Prints inputs from the value stack, either as characters through the printer or as lines of a
// variable that a box turtle shows. PrintInputs chooses by PrintToActive: 2 and 3 mean the box,
// lower values the output channel. The box variable holds a list with one item for each line, and
// the oldest lines are dropped beyond BoxLineLimit. PrintToMode tells the next print whether the
// last line is still open.
constexpr uint32_t BoxLineLimit = 25;

void PrintIntoText(uint8_t count, bool showForm, bool newLine)
{
    // The first input lies deepest: three inputs are read as PeekValue(2), PeekValue(1),
    // PeekValue(0). They stay on the stack until the printing is done.
    for (unsigned n = count; n-- > 0;) {
        PrintValue(PeekValue(n), showForm);
        if (n != 0 && newLine)
            PutOutputChar(' ');
    }
    if (newLine)
        PutNewline();
    for (unsigned n = 0; n < count; ++n)
        PopValue();
}

TValue SentenceOf(const LocalRoot& a, const LocalRoot& b)
{
    PushValue(a);
    PushValue(b);
    return SentencePrimitive(2);
}

TValue LastItem(TValue list)
{
    while (Cell(list).Rest != Nil)
        list = Cell(list).Rest;
    return Cell(list).First;
}

}  // namespace

void PrintIntoBox(uint8_t count, bool showForm, bool newLine)
{
    const TValue symbol = FindWord(PrintToName);
    // Without a box turtle or a symbol of that name the redirection ends here, and the inputs,
    // still on the stack, are printed as ordinary text.
    if (!BoxTurtleHooks.IsBoxTurtle || !BoxTurtleHooks.IsBoxTurtle(PrintToName) || symbol == Nil) {
        PrintToMode = 0;
        PrintToActive = 0;
        PrintIntoText(count, showForm, newLine);
        return;
    }
    Symbol(symbol).Flags |= SymbolInBox;
    const TValue value = Symbol(symbol).Value;
    bool unchanged = value != Nil && !IsEmpty(value) && IsList(value);
    LocalRoot old = value == Nil || IsEmpty(value) ? EmptyList : IsList(value) ? value : Cons(0, value, Nil);

    LocalRoot added;
    bool hasNew = true;
    if (showForm)
        added = ListPrimitive(count);
    else if (newLine || count > 0)
        added = SentencePrimitive(count);
    else
        hasNew = false;

    if (hasNew && !(PrintToActive == 3 && IsEmptyList(added))) {
        unchanged = false;
        // 3 means the print before this one ended without a new line. The last line is taken off
        // and joined with the new words: [[a] [b]] and c give [[a] [b c]].
        if (PrintToActive == 3 && !IsEmptyList(old)) {
            LocalRoot last = LastItem(old);
            old = NilToEmptyList(CopyAllButLast(old));
            added = SentenceOf(last, added);
        }
        // Under ChannelPrintline the items of added become separate lines; otherwise added is
        // wrapped to stay one line.
        if (OutputChannel & ChannelPrintline) {
            old = SentenceOf(old, added);
        } else {
            LocalRoot line = Cons(0, added, Nil);
            old = IsEmptyList(old) ? TValue(line) : AppendCopy(old, line);
        }
    }
    PrintToMode = newLine ? 2 : 3;

    while (ListLength(old) > BoxLineLimit) {
        old = Cell(old).Rest;
        unchanged = false;
        // Dropping the first line moves the others down, so a readfrom on the same variable steps
        // back with them: index 7 becomes 6 and still names the same line.
        if (ReadFromMode == 2 && ReadFromName == PrintToName && ReadLineIndex != 0 && ReadLineIndex != AllRead)
            --ReadLineIndex;
    }
    if (!unchanged)
        SetVariable(old, PrintToName);
}

void PrintInputs(uint8_t count, bool showForm, bool newLine)
{
    if (PrintToActive >= 2) {
        PrintIntoBox(count, showForm, newLine);
        return;
    }
    PrintIntoText(count, showForm, newLine);
}

}  // namespace kestrando

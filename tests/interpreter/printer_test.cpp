/*
 * Checks the text the printer makes of words, numbers, lists and arrays. A test builds a value
 * directly or with the reader, picks a destination and flags in OutputChannel, prints, and
 * compares what reached the console, the capture, a text buffer or a file. Readable output is also
 * parsed again, which holds printer and reader to the same escape rules. Budget, width, number
 * format and destination are globals that outlive a single print, so the order of statements
 * within a test matters.
 */
#include "interpreter/output/printer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "interpreter/values/number_atoms.h"
#include "reader_test_support.h"
#include "texts/ui_strings.h"

namespace kestrando {

namespace {

using reader_test::ReaderTest;

constexpr uint8_t Readable = DestinationCapture | ChannelReadable;

TValue Text(std::string_view text) { return MakeWord(text); }

TEST_F(ReaderTest, EachPrintForm)
{
    LocalRoot list = ParseBuffer("a [b c] d");
    EXPECT_EQ(PrintedToText(list), "a [b c] d");
    EXPECT_EQ(PrintedToText(list, true), "[a [b c] d]");
    // With ChannelPrintline each item gets its own line and an item that is a list loses its outer
    // brackets, so [b c] comes out as b c. An empty list still writes one line end.
    EXPECT_EQ(PrintedToText(list, false, ChannelPrintline), "a\r\nb c\r\nd\r\n");
    EXPECT_EQ(PrintedToText(EmptyList, false, ChannelPrintline), "\r\n");
    EXPECT_EQ(PrintedToText(EmptyList), "");
    EXPECT_EQ(PrintedToText(EmptyList, true), "[]");

    LocalRoot word = Text("abc");
    EXPECT_EQ(PrintedToText(word, true), "abc");
    EXPECT_EQ(PrintedToText(word, false, ChannelPrintline), "abc\r\n");

    LocalRoot lists = ParseBuffer("[a] [b] c [d] e");
    EXPECT_EQ(PrintedToText(lists, true), "[[a][b] c [d] e]") << "no blank between two lists";
}

TEST_F(ReaderTest, RealsHaveFixedDecimalsOutsideTheReadableForm)
{
    LocalRoot third = NumberToAtom(RealNumber(1.0L / 3.0L));
    EXPECT_EQ(PrintedToText(third), "0.33");
    EXPECT_EQ(Printed(third, false, Readable), "0.333333333333333333");
    // FormatOption 1 brings the two decimals into the readable form as well; with 0 that form
    // keeps the full digits.
    FormatOption = 1;
    EXPECT_EQ(Printed(third, false, Readable), "0.33");
    FormatOption = 0;

    LocalRoot list = Cons(0, third, Nil);
    list = Cons(0, third, list);
    EXPECT_EQ(PrintedToText(list), "0.33 0.33");
    EXPECT_EQ(Printed(list, true, Readable), "[0.333333333333333333 0.333333333333333333]");

    LocalRoot prefixed = MakePrefixedWord('"', 3, third);
    EXPECT_EQ(PrintedToText(prefixed), "\"0.333333333333333333") << "not the first thing written";
}

TEST_F(ReaderTest, BudgetEndsWithDots)
{
    LocalRoot list = ParseBuffer("alpha beta [gamma delta] epsilon");
    // A budget of n lets n - 1 characters through before a blank and three dots. Here 11 gives the
    // 10 characters of "alpha beta", and 9 below gives the 8 of "[alpha b", cutting inside a word.
    PrintBudget = 11;
    EXPECT_EQ(PrintedToText(list), "alpha beta ...");
    // The cut print uses the budget up, so it has to be set again before the next print that
    // should be limited.
    EXPECT_EQ(PrintBudget, 0);
    PrintBudget = 9;
    EXPECT_EQ(PrintedToText(list, true), "[alpha b ...");
    PrintBudget = 100;
    EXPECT_EQ(PrintedToText(list), "alpha beta [gamma delta] epsilon");
}

TEST_F(ReaderTest, CaptureKeepsAtMost254Characters)
{
    // Characters past the limit are dropped without an error: 300 go in and 254 come out. The
    // second word has exactly 254 and must lose nothing.
    LocalRoot word = Text(std::string(300, 'x'));
    BeginPrintCapture();
    PrintValue(word, false);
    EXPECT_EQ(EndPrintCapture(), std::string(254, 'x'));
    EXPECT_EQ(OutputChannel, 0);

    LocalRoot shorter = Text(std::string(254, 'y'));
    BeginPrintCapture();
    PrintValue(shorter, false);
    EXPECT_EQ(EndPrintCapture().size(), 254u);
}

TEST_F(ReaderTest, LargeBuffersOverwriteTheirLastPlace)
{
    OutputChannel = DestinationDialog;
    DialogTextLength = 0;
    // This writes six characters more than fit. The length stays at the limit and each further
    // character replaces the last one, so the final z stands right after an a.
    PutOutputString(std::string(TextBufferLimit + 5, 'a') + "z");
    EXPECT_EQ(DialogTextLength, TextBufferLimit);
    EXPECT_EQ(DialogTextBuffer[TextBufferLimit - 1], 'z');
    EXPECT_EQ(DialogTextBuffer[TextBufferLimit - 2], 'a');

    // The destination and its flags share one byte. The blank belongs to a single word here, so
    // the readable flag makes the printer escape it.
    OutputChannel = DestinationSavedLine | ChannelReadable;
    SavedLineLength = 0;
    LocalRoot word = Text("a b");
    PrintValue(word, false);
    EXPECT_EQ(std::string(SavedLineBuffer, SavedLineLength), "a\\ b");
    OutputChannel = 0;
}

TEST_F(ReaderTest, PrintToFileTakesTheTextWhilePrintToIsActive)
{
    struct : TTextSink {
        std::string text;
        void Write(std::string_view t) override { text += t; }
    } file;
    PrintToFile = &file;
    PrintToActive = 1;
    LocalRoot word = Text("filed");
    EXPECT_EQ(PrintedToText(word), "");
    EXPECT_EQ(file.text, "filed");
    // PrintToFile is still set at this point, so it is PrintToActive that decides where the text
    // goes.
    PrintToActive = 0;
    EXPECT_EQ(PrintedToText(word), "filed");
    // The sink is a local object, so the global pointer must be cleared before the test returns.
    PrintToFile = nullptr;
}

struct WordCase {
    const char* text;
    // A character code is closed with a dot when a digit or a dot follows: a tab and 5 become
    // \9.5, since \95 would read as one code. At the end of a word no dot is needed, so "a\t"
    // gives a\9. A sign stays bare alone or before a digit, as in -5 and +5x, but -a needs the
    // backslash.
    const char* readable;
};

// Words held as text and their readable form.
const WordCase WordCases[] = {
    {"a+b", "a\\+b"},   {"+", "+"},       {"(", "("},
    {"=", "="},         {" a", "\\ a"},   {"a b", "a\\ b"},
    {"a\tb", "a\\9b"},  {"-5", "-5"},     {"+5x", "+5x"},
    {"-a", "\\-a"},     {"a-5", "a\\-5"}, {"<=", "<="},
    {"<>", "<>"},       {">=", ">="},     {"<=a", "\\<\\=a"},
    {"=<", "\\=\\<"},   {"~", "\\~"},     {"a~", "a\\~"},
    {"[", "\\["},       {"x]", "x\\]"},   {"\\", "\\\\"},
    {"a\\b", "a\\\\b"}, {"\t5", "\\9.5"}, {"\t.", "\\9.."},
    {"a\t", "a\\9"},    {"\x01", "\\1"},  {"caf\xE9", "caf\xE9"},
};

TEST_F(ReaderTest, ReadableWordsEscapeWhatTheReaderWouldSplit)
{
    for (const WordCase& c : WordCases) {
        SCOPED_TRACE(c.text);
        LocalRoot word = Text(c.text);
        EXPECT_EQ(Printed(word, false, Readable), c.readable);
        EXPECT_EQ(Printed(word, false, DestinationCapture), c.text) << "as it is outside readable form";
    }
}

TEST_F(ReaderTest, ReadableWordsReadBackAsTheSameWord)
{
    for (const WordCase& c : WordCases) {
        SCOPED_TRACE(c.text);
        const std::string text = Printed(Text(c.text), false, Readable);
        // Alone, inside brackets, between two words.
        const std::string lines[] = {text, "[" + text + "]", "x " + text + " y"};
        // Form 0 is the word alone, form 1 wraps it in a list that is the single item, and form 2
        // makes it the second of three. A missing escape would change the item count or the text.
        for (int form = 0; form < 3; ++form) {
            SCOPED_TRACE(lines[form]);
            LocalRoot list = ParseBuffer(lines[form]);
            ASSERT_EQ(ErrorCode, 0);
            ASSERT_EQ(Items(list).size(), form == 2 ? 3u : 1u);
            TValue item = Cell(list).First;
            if (form == 1)
                item = Cell(item).First;
            else if (form == 2)
                item = Cell(Cell(list).Rest).First;
            EXPECT_EQ(getstring(item), c.text);
        }
        // The same text as a quoted word.
        const std::string quoted = Printed(
            MakePrefixedWord('"', static_cast<uint16_t>(std::strlen(c.text) + 1), Text(c.text)), false, Readable);
        // The backslashes must disappear and the quote must stay a prefix, so the word reads back
        // as one item with the quote in front.
        LocalRoot list = ParseBuffer(quoted);
        ASSERT_EQ(Items(list).size(), 1u) << quoted;
        EXPECT_EQ(getstring(Cell(list).First), "\"" + std::string(c.text)) << quoted;
    }
}

TEST_F(ReaderTest, PrefixedWordsKeepTheirPrefixInBothForms)
{
    // The second argument is the printed length with the prefix counted: 4 for the quote and the
    // three letters of abc.
    LocalRoot quoted = MakePrefixedWord('"', 4, Text("abc"));
    EXPECT_EQ(PrintedToText(quoted), "\"abc");
    EXPECT_EQ(Printed(quoted, false, Readable), "\"abc");
    LocalRoot blank = MakePrefixedWord('"', 3, Text(" a"));
    EXPECT_EQ(Printed(blank, false, Readable), "\"\\ a");
    LocalRoot plus = MakePrefixedWord('"', 3, Text("+a"));
    EXPECT_EQ(Printed(plus, false, Readable), "\"+a");
    // The same text needs an escape after a colon but not after a quote, so the rule depends on
    // the prefix.
    LocalRoot colon = MakePrefixedWord(':', 3, Text("+a"));
    EXPECT_EQ(Printed(colon, false, Readable), ":\\+a");
    // The inner word is itself a prefixed word. Only the outer quote may act as a prefix when
    // read, so the inner one is escaped; 5 is the outer quote plus the inner length of 4.
    LocalRoot inner = MakePrefixedWord('"', 5, quoted);
    EXPECT_EQ(Printed(inner, false, Readable), "\"\\\"abc");
}

TEST_F(ReaderTest, ReadableLinesRoundTrip)
{
    const char* lines[] = {
        "to sq :size repeat 4 [fd :size rt 90] end",
        "print 3 -4 [-4] (-4) a <= b a <> b \"a\\+b :x \"",
        "[[a] [b]] [] [[]] \\65.5 a\\ b \\[x\\] \\~ a\\9.5",
        "make \"x \"\\  show -5 +5 -.5 1e-3 \"-a",
    };
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        LocalRoot first = ParseBuffer(line);
        const std::string once = Printed(first, false, Readable);
        LocalRoot second = ParseBuffer(once);
        ASSERT_EQ(ErrorCode, 0);
        // The values are compared rather than the typed line, because spelling may change: \65.5
        // is read as A5 and printed that way. Printing the second list must then give the same
        // text again.
        EXPECT_TRUE(EqualValues(first, second)) << once;
        EXPECT_EQ(Printed(second, false, Readable), once);
    }
}

TEST_F(ReaderTest, QuotedItemsForSourceText)
{
    LocalRoot list = ParseBuffer("a b");
    LocalRoot word = Text("a b");
    LocalRoot number = LongintToAtom(-5);
    const auto quoted = [](TValue v, uint8_t channel) {
        BeginPrintCapture();
        // The channel is set after BeginPrintCapture, which selects the capture destination itself
        // and would otherwise replace the flags.
        OutputChannel = channel;
        PrintQuotedItem(v);
        return EndPrintCapture();
    };
    EXPECT_EQ(quoted(word, Readable), "\"a\\ b");
    EXPECT_EQ(quoted(number, Readable), "-5");
    EXPECT_EQ(quoted(list, Readable), "[a b]");
    EXPECT_EQ(quoted(word, DestinationCapture), "a b") << "no quote for destinations 0 and 1";
}

TEST_F(ReaderTest, PropertyPairsOnePairPerLine)
{
    LocalRoot pairs = ParseBuffer("k1 v1 k2 [v 2] k3");
    EXPECT_EQ(Printed(pairs, false, DestinationCapture), "k1 v1 k2 [v 2] k3");
    BeginPrintCapture();
    PrintPropertyPairs(pairs);
    // The list has five items, so k3 has no value and is left out. Line ends stand between pairs
    // and not after the last one.
    EXPECT_EQ(EndPrintCapture(), "k1 v1\r\nk2 [v 2]");
}

TEST_F(ReaderTest, WrappingAfterThePrintWidth)
{
    LocalRoot list = ParseBuffer("aaaa bbbb [cccc dddd] eeee");
    OutputChannel = DestinationSavedLine;
    PrintWidth = 6;
    SavedLineLength = 0;
    PrintValue(list, false);
    // The width is no hard limit. After "aaaa", 4 characters, printing goes on; after "aaaa bbbb",
    // 9 characters, the next blank between items breaks the line. That blank then begins the new
    // line, and the tilde marks the continuation for the reader.
    EXPECT_EQ(std::string(SavedLineBuffer, SavedLineLength), "aaaa bbbb ~\r\n [cccc dddd] ~\r\n eeee");

    // PrintWidth is still 6 from the first print, so the breaks fall in the same places, now
    // without the blank and tilde before them.
    OutputChannel = DestinationSavedLine | ChannelNoTilde;
    SavedLineLength = 0;
    PrintValue(list, false);
    EXPECT_EQ(std::string(SavedLineBuffer, SavedLineLength), "aaaa bbbb\r\n [cccc dddd]\r\n eeee");

    OutputChannel = DestinationText;
    console.written.clear();
    PrintValue(list, false);
    EXPECT_EQ(console.written, "aaaa bbbb [cccc dddd] eeee") << "the text window never wraps";
    // Unlike the two prints to the saved line, the one to the text window leaves the width at 0.
    EXPECT_EQ(PrintWidth, 0);
}

TEST_F(ReaderTest, ArraysAndSymbolsPrintAsWords)
{
    // The kind carries the item count, and 12 is the size of three items of four bytes each. The
    // printed form shows the count and not the items.
    LocalRoot array = MakeAtom(ArrayKind + 3, 12);
    EXPECT_EQ(PrintedToText(array), std::string("{") + MessageText(1) + "3}");

    LocalRoot symbol = MakeSymbol();
    // A symbol prints through its name, with the same escapes as a plain word.
    Symbol(symbol).Name = Text("a+b");
    EXPECT_EQ(Printed(symbol, false, Readable), "a\\+b");
}

TEST_F(ReaderTest, DeeplyNestedListPrintsInEveryForm)
{
    // The helper's 512 KB stack leaves about 26 bytes for each of the 20000 levels, too little for
    // a call per level, so a recursive print would overflow.
    constexpr size_t Depth = 20000;
    LocalRoot list = Text("x");
    for (size_t i = 0; i < Depth; ++i)
        list = Cons(0, list, Nil);
    std::string shown, printed, cut;
    reader_test::RunOnSmallStack([&] {
        shown = PrintedToText(list, true);
        printed = PrintedToText(list, false, ChannelPrintline);
        PrintBudget = 5;
        cut = PrintedToText(list);
    });
    EXPECT_EQ(shown, std::string(Depth, '[') + "x" + std::string(Depth, ']'));
    // Show form writes all 20000 bracket pairs. Print form omits the outermost pair, and one item
    // per line also omits the pair of the item itself, which leaves 19998.
    EXPECT_EQ(printed, std::string(Depth - 2, '[') + "x" + std::string(Depth - 2, ']') + "\r\n");
    EXPECT_EQ(cut, "[[[[ ...");
}

}  // namespace

}  // namespace kestrando

/*
 * Checks how lines become lists. Text arrives from the console, a source file, a read file or a
 * string; the tokenizer splits it, and the parser builds cells whose words carry their prefix and
 * printed length. Most results are compared in the readable show form, which makes the item
 * borders and escapes visible. Input source, prompts and tokenizer mode hang on globals, so a test
 * sets these before it reads, and successive reads move through the same source.
 */
#include "interpreter/reader/reader.h"

#include <gtest/gtest.h>

#include <string>

#include "interpreter/vocabulary/primitive_names.h"
#include "reader_test_support.h"

namespace kestrando {

namespace {

using reader_test::LinesSource;
using reader_test::ReaderTest;

struct ReadCase {
    const char* line;
    // Show form adds a pair of brackets around the whole line, so a line that is one bracketed
    // list appears with two.
    const char* shown;  // the readable show form of the line's list
    // The count catches splits that the text could hide. "print 3 -4" has 3 items because a sign
    // after a blank joins its digits, while "print 3-4" has 4 because the minus stands between two
    // operands.
    size_t items;
};

// Token rules: operators, signed numbers, quotes, escapes.
const ReadCase ReadCases[] = {
    {"[3-4 a+b a<=b a=<b]", "[[3 - 4 a + b a <= b a = < b]]", 1},
    {"3-4 a+b a<=b a=<b", "[3 - 4 a + b a <= b a = < b]", 13},
    {"print 3 -4", "[print 3 -4]", 3},
    {"print 3-4", "[print 3 - 4]", 4},
    {"print 3 - 4", "[print 3 - 4]", 4},
    {"[-4]", "[[-4]]", 1},
    {"(-4)", "[( - 4 )]", 4},
    {"a<>b a>=b a><b", "[a <> b a >= b a > < b]", 10},
    {"\"a+b", "[\"a + b]", 3},
    {"\"abc :x \"", "[\"abc :x \"]", 3},
    {"\"\\65.5", "[\"A5]", 1},
    {"x\\65\\66y \\2555z", "[xABy \xFFz]", 2},
    {"\\ a a\\ b a\\[b", "[\\ a a\\ b a\\[b]", 3},
    {"3e+5 1.5e-3 3ab 2.5.5", "[3e\\+5 1.5e\\-3 3ab 2.5.5]", 4},
    {"a~b ~c", "[a\\~b \\~c]", 2},
    {"x*y/z;w=v", "[x * y / z ; w = v]", 9},
    {"[a [b", "[[a [b]]]", 1},
    {"[] [[]]", "[[][[]]]", 2},
};

TEST_F(ReaderTest, LinesReadAsTheTokenRulesSay)
{
    for (const ReadCase& c : ReadCases) {
        SCOPED_TRACE(c.line);
        // Reset for each case, so an error from one line cannot be taken for an error of the next.
        ErrorCode = 0;
        LocalRoot list = ParseBuffer(c.line);
        EXPECT_EQ(ErrorCode, 0);
        EXPECT_EQ(Items(list).size(), c.items);
        EXPECT_EQ(Shown(list), c.shown);
    }
}

TEST_F(ReaderTest, EveryWordIsAPrefixedWordWithItsPrintedLength)
{
    LocalRoot list = ParseBuffer("\"abc :x \" \\65.5 plain");
    const auto items = Items(list);
    ASSERT_EQ(items.size(), 5u);
    const struct {
        uint8_t prefix;
        const char* inner;
        // The printed length counts the prefix but not the typed escapes: :x has 2, a lone quote
        // has 1 with an empty word inside, and \65.5 has 2 because it reads as A5.
        uint16_t printedLength;
    } expected[] = {{'"', "abc", 4}, {':', "x", 2}, {'"', "", 1}, {0, "A5", 2}, {0, "plain", 5}};
    for (size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(TagOf(items[i]), TTag::PrefixedWord);
        EXPECT_EQ(PrefixedWord(items[i]).Prefix, expected[i].prefix);
        // The unary plus passes a promoted copy of the field instead of a reference to it.
        EXPECT_EQ(+PrefixedWord(items[i]).PrintedLength, expected[i].printedLength);
        EXPECT_EQ(getstring(PrefixedWord(items[i]).Word), expected[i].inner);
    }
}

TEST_F(ReaderTest, DecimalSeparatorTakesPartInNumbersAndEndsEscapeCodes)
{
    // The comma now plays both parts of the dot. It stays inside the number 1,5, and in \65,5 it
    // ends the code 65 and is dropped, which gives A5.
    DecimalSeparator = ',';
    LocalRoot list = ParseBuffer("1,5+2 \\65,5");
    const auto items = Items(list);
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(getstring(items[0]), "1,5");
    EXPECT_EQ(getstring(items[3]), "A5");
}

TEST_F(ReaderTest, StrayClosingBracketIsError44WithWhatCameBefore)
{
    LocalRoot list = ParseBuffer("a ] b [c");
    EXPECT_EQ(ErrorCode, 44);
    EXPECT_EQ(Shown(list), "[a]");

    // ParseString returns the empty list on this error, where ParseBuffer keeps the items read
    // before the bracket. The good string after it shows that ParseString sets the error code back
    // to 0 itself.
    LocalRoot none = ParseString("a ] b");
    EXPECT_EQ(none, EmptyList);
    EXPECT_EQ(ErrorCode, 44);
    LocalRoot good = ParseString("a b");
    EXPECT_EQ(ErrorCode, 0);
    EXPECT_EQ(Shown(good), "[a b]");
}

TEST_F(ReaderTest, EmptyLinesAndEmptyStrings)
{
    // A typed line without words gives Nil, while text parsed from a string gives EmptyList, so
    // the two cases stay distinct.
    console.lines = {"", "   "};
    EXPECT_EQ(ReadAndParseLine(), Nil);
    EXPECT_EQ(ReadAndParseLine(), Nil);
    EXPECT_EQ(ParseString(""), EmptyList);
    EXPECT_EQ(ParseBuffer("  "), EmptyList);
    EXPECT_EQ(ParseText(""), EmptyList);
}

TEST_F(ReaderTest, ParseBufferStopsAtCarriageReturnAndKeepsTheTypedLine)
{
    SetLineBuffer("typed line");
    LinePos = 4;
    // The length of 7 takes in the text behind the carriage return, so it is the return and not
    // the end of the view that stops the reader.
    LocalRoot list = ParseBuffer(std::string_view("a b\rc d", 7));
    EXPECT_EQ(Shown(list), "[a b]");
    EXPECT_STREQ(LineBuffer, "typed line");
}

TEST_F(ReaderTest, TypedContinuationJoinsLinesWithTheBlanksByte)
{
    // Blanks after the tilde do not prevent a continuation. The list opened on the first line
    // stays open and is closed on the second.
    console.lines = {"repeat 4 [ ~  ", "   fd 10] ~", "rt 90"};
    LocalRoot list = ReadAndParseLine();
    EXPECT_EQ(Shown(list), "[repeat 4 [fd 10] rt 90]");
    EXPECT_EQ(console.prompts, (std::vector<std::string>{"? ", "~? ", "~? "}));

    const auto items = Items(list);
    ASSERT_EQ(items.size(), 5u);
    const TValue body = Cell(Cell(Cell(list).Rest).Rest).First;
    // The byte holds the leading blanks plus one: 4 for three blanks and 1 for none. That leaves 0
    // for a cell that does not begin a continuation line.
    EXPECT_EQ(Cell(body).Blanks, 4) << "three blanks before fd";
    const TValue rtCell = Cell(Cell(Cell(list).Rest).Rest).Rest;
    EXPECT_EQ(Cell(rtCell).Blanks, 1) << "no blank before rt";

    // Layout mode writes the continuation again.
    BeginPrintCapture();
    // Layout output turns the byte back into a tilde, a line end and one blank less than its
    // value.
    OutputChannel = DestinationCapture | ChannelLayout;
    PrintValue(list, false);
    EXPECT_EQ(EndPrintCapture(), "repeat 4 [ ~\r\n   fd 10] ~\r\nrt 90");
}

TEST_F(ReaderTest, BracketThatBeginsAContinuationLineCarriesTheBlanks)
{
    console.lines = {"a ~", "  [b c]"};
    LocalRoot list = ReadAndParseLine();
    EXPECT_EQ(Shown(list), "[a [b c]]");
    const TValue second = Cell(list).Rest;
    // The count, two blanks plus one, goes to the outer cell that holds the bracketed list. The
    // first cell inside the brackets keeps 0.
    EXPECT_EQ(Cell(second).Blanks, 3);
    EXPECT_EQ(Cell(Cell(second).First).Blanks, 0);
}

TEST_F(ReaderTest, ContinuationWithinAStringEndsTheText)
{
    // A string has no next line to join, so the tilde is dropped and the open bracket is closed as
    // at any end of text.
    LocalRoot list = ParseBuffer("a [b ~   ");
    EXPECT_EQ(Shown(list), "[a [b]]");
}

TEST_F(ReaderTest, DefinitionLinesUseTheirOwnPrompts)
{
    DefiningFromSource = true;
    console.lines = {"fd 10 ~", "rt 90"};
    LocalRoot list = ReadAndParseLine();
    EXPECT_EQ(Shown(list), "[fd 10 rt 90]");
    EXPECT_EQ(console.prompts, (std::vector<std::string>{"> ", "\xBB "}));
}

TEST_F(ReaderTest, SourceFileLinesWithTildesAndTheEndOfAnUnfinishedDefinition)
{
    // In the second line the first tilde is followed by x and is an ordinary character. The other
    // has only a tab and a blank behind it, so it joins the next line.
    LinesSource file({"", "fd 10~x ~\t ", "\t  rt 90", "to sq", "fd 1"});
    SourceFile = &file;
    LoadingSource = true;
    SourceAtEnd = false;

    EXPECT_EQ(ReadAndParseLine(), Nil) << "the empty first line is a line";
    LocalRoot list = ReadAndParseLine();
    EXPECT_EQ(Shown(list), "[fd 10\\~x rt 90]");
    EXPECT_EQ(Cell(Cell(Cell(list).Rest).Rest).Blanks, 4) << "a tab and two blanks";
    list = ReadAndParseLine();
    EXPECT_EQ(Shown(list), "[to sq]");

    DefiningFromSource = true;
    list = ReadAndParseLine();
    EXPECT_EQ(Shown(list), "[fd 1]");
    // The reader supplies the closing line from KeywordEnd, so the keyword is fixed here for the
    // comparison and restored afterwards.
    const std::string savedEnd = KeywordEnd;
    KeywordEnd = "end";
    list = ReadAndParseLine();
    EXPECT_EQ(Shown(list), "[end]") << "the reader closes the definition";
    KeywordEnd = savedEnd;
    DefiningFromSource = false;

    // Outside a definition the end of the file gives Nil and sets SourceAtEnd, but the file stays
    // open. Only the next read closes it, ends loading and turns to the keyboard.
    EXPECT_EQ(ReadAndParseLine(), Nil);
    EXPECT_TRUE(SourceAtEnd);
    EXPECT_FALSE(file.closed);

    console.lines = {"typed"};
    list = ReadAndParseLine();
    EXPECT_TRUE(file.closed);
    EXPECT_FALSE(LoadingSource);
    EXPECT_EQ(Shown(list), "[typed]");
}

TEST_F(ReaderTest, ReadListLinesFromAFile)
{
    // Longer than a line may be: of the 10050 characters 9999 are kept, and the file remains in
    // use afterwards.
    std::string longLine(10050, 'x');
    LinesSource file({"a\tb [c", longLine});
    ReadFromFile = &file;
    ReadFromMode = 1;
    PendingReadWords = ParseBuffer("pending");

    ReadListLine(false);
    LocalRoot list = ParseTokens();
    EXPECT_EQ(Shown(list), "[a b [c]]");
    EXPECT_NE(PendingReadWords, Nil) << "kept while reading from a file";

    ReadListLine(false);
    list = ParseTokens();
    EXPECT_EQ(WordLength(Cell(list).First), 9999u);
    EXPECT_EQ(ReadFromMode, 1);

    // Both lines are used up, so this read finds the end of the file, yields Nil and switches
    // reading from the file off. The next line therefore comes from the keyboard.
    ReadListLine(false);
    EXPECT_EQ(ParseTokens(), Nil);
    EXPECT_EQ(ReadFromMode, 0);

    console.lines = {"k"};
    ReadListLine(false);
    list = ParseTokens();
    EXPECT_EQ(Shown(list), "[k]");
    EXPECT_EQ(console.prompts.back(), ": ");
    EXPECT_EQ(PendingReadWords, Nil) << "dropped after a keyboard line";
}

TEST_F(ReaderTest, LongTokenKeepsItsFirstCharactersAndTheLast)
{
    // The token is 20 characters too long. Once the limit is reached each further character
    // replaces the last one, so the final z ends up in the last place.
    std::string line(TokenLimit + 20, 'a');
    line.back() = 'z';
    LinesSource file({line});
    SourceFile = &file;
    LoadingSource = true;
    LocalRoot list = ReadAndParseLine();
    const TValue word = PrefixedWord(Cell(list).First).Word;
    ASSERT_EQ(+Atom(word).Length, TokenLimit);
    EXPECT_EQ(AtomData(word)[TokenLimit - 2], 'a');
    EXPECT_EQ(AtomData(word)[TokenLimit - 1], 'z');
}

TEST_F(ReaderTest, PlainModesForBoxText)
{
    // In the first mode operators, quotes and tildes are plain characters, but brackets still make
    // lists. In the second one blank separates words and further blanks belong to the next word,
    // so two blanks before cd leave one. In the third the outer blanks and the \x01 go, and the
    // rest is a single word.
    const struct {
        uint8_t mode;
        const char* text;
        const char* shown;
    } cases[] = {
        {PlainWordsTokens, "  a+b  [c\"d] e~", "[a\\+b [c\\\"d] e\\~]"},
        {PlainBlankWordsTokens, "  ab  cd ", "[\\ \\ ab \\ cd]"},
        {PlainOneWordTokens, "  one \x01two  three  ", "[one\\ two\\ \\ three]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TokenizerMode = c.mode;
        LocalRoot list = ParseBuffer(c.text);
        // The mode holds for one parse only: ParseBuffer goes back to LogoTokens, so each case has
        // to set it anew.
        EXPECT_EQ(TokenizerMode, LogoTokens);
        EXPECT_EQ(Shown(list), c.shown);
    }
}

// A file line holding a list nested far deeper than a small machine stack
// could follow by recursion.
TEST_F(ReaderTest, DeeplyNestedLineReadsAndPrintsWithoutRecursion)
{
    constexpr size_t Depth = 20000;
    LinesSource file({std::string(Depth, '[') + "x" + std::string(Depth, ']')});
    SourceFile = &file;
    LoadingSource = true;
    LocalRoot list;
    std::string text;
    reader_test::RunOnSmallStack([&] {
        list = ReadAndParseLine();
        text = PrintedToText(list, true);
    });
    ASSERT_EQ(ErrorCode, 0);
    size_t depth = 0;
    // Follows the first item down to the word x. The line itself is a list around the 20000 typed
    // ones, which makes the depth one more than the brackets in the file.
    for (TValue v = list; TagOf(v) == TTag::ListCell; v = Cell(v).First)
        ++depth;
    EXPECT_EQ(depth, Depth + 1);
    EXPECT_EQ(text, std::string(Depth + 1, '[') + "x" + std::string(Depth + 1, ']'));
}

}  // namespace

}  // namespace kestrando

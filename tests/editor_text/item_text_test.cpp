/*
 * Checks that procedures, variables and property lists can be printed as editable text and read
 * back into the workspace. PrintItemText gives the text with flags for what cannot be edited
 * faithfully, and ReadBackItem takes the changed text, asks a callback when a procedure would be
 * erased, and reports acceptance. A refused text must leave the old item in place, and reading
 * back must not disturb the state of the reader.
 */
#include "editor/text/item_read_back.h"
#include "editor/text/item_text.h"
#include "interpreter/base/error_codes.h"
#include "interpreter/values/sub_items.h"
#include "tests/interpreter/interpreter_fixture.h"

#include <cstring>

namespace kestrando {

namespace {

class ItemTextTest : public interpreter_test::InterpreterTest {
public:
    std::string Shown(std::string_view line)
    {
        // Output gathers in the console of the fixture, so it is emptied first and the result
        // belongs to this line alone.
        console.written.clear();
        EXPECT_EQ(Run(line), 0) << line;
        return interpreter_test::WithNewLines(console.written);
    }
    TReadBack ReadBack(TItemKind kind, std::string_view name, std::string_view text,
                       TEraseAnswer answer = TEraseAnswer::Cancel)
    {
        ErrorCode = 0;
        // Counts how often the erase question is put during this one call. The callback gives the
        // answer that the case has chosen.
        asked = 0;
        return ReadBackItem(kind, name, text, [this, answer] {
            ++asked;
            return answer;
        });
    }
    int asked = 0;
};

TEST_F(ItemTextTest, AProcedureReadsBackFromItsText)
{
    Run("define \"tri [[] [repeat 3 [fd 40 rt 120]]]");
    const TReadBack result = ReadBack(TItemKind::Procedure, "tri", "to tri\r\n repeat 4 [fd 40 rt 90]\r\nend\r\n\r\n");
    EXPECT_TRUE(result.Accepted);
    EXPECT_EQ(ErrorCode, 0);
    const TItemText text = PrintItemText(TItemKind::Procedure, "tri");
    // The printed text equals the text that was read, including the blank line after "end", so a
    // second round would change nothing.
    EXPECT_EQ(text.Text, "to tri\r\n repeat 4 [fd 40 rt 90]\r\nend\r\n\r\n");
    EXPECT_FALSE(text.Cut);
}

TEST_F(ItemTextTest, AProcedureTextWithoutToIsRefusedAndKeepsTheDefinition)
{
    Run("define \"keep [[] [print 8]]");
    const TReadBack result = ReadBack(TItemKind::Procedure, "keep", "print 9\r\n");
    EXPECT_FALSE(result.Accepted);
    EXPECT_EQ(result.ErrorKind, DefinitionErrorKind);
    EXPECT_EQ(ErrorCode, NoTitleLine);
    // The refusal leaves its error pending in the global code, which must be cleared before the
    // next line is run.
    ErrorCode = 0;
    EXPECT_EQ(Shown("keep"), "8\n");
}

TEST_F(ItemTextTest, AnEmptyProcedureTextAsksWhetherToErase)
{
    Run("define \"gone [[] [print 1]]");
    // Text of nothing but blanks counts as empty. Cancel refuses it, Keep accepts it and leaves
    // the procedure, Erase removes the definition.
    EXPECT_FALSE(ReadBack(TItemKind::Procedure, "gone", "  \r\n", TEraseAnswer::Cancel).Accepted);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(ReadBack(TItemKind::Procedure, "gone", "", TEraseAnswer::Keep).Accepted);
    EXPECT_EQ(Shown("gone"), "1\n");
    const TReadBack erased = ReadBack(TItemKind::Procedure, "gone", "", TEraseAnswer::Erase);
    EXPECT_TRUE(erased.Accepted);
    EXPECT_TRUE(erased.DefinitionsChanged);
    // Only the definition goes; the word itself can still be found.
    EXPECT_EQ(TValue{Symbol(FindWord("gone")).Procedure}, Nil);
}

TEST_F(ItemTextTest, VariableTexts)
{
    struct Case {
        const char* text;
        const char* shown;
    };
    // One word stays a word, while several words become a list with or without brackets. An empty
    // text gives the empty word, and a line end separates like a blank.
    for (const Case c : {Case{"hello", "hello\n"}, Case{"1 2 3", "[1 2 3]\n"}, Case{"[1 2 3]", "[1 2 3]\n"},
                         Case{"", "\n"}, Case{"a\r\nb", "[a b]\n"}}) {
        EXPECT_TRUE(ReadBack(TItemKind::Variable, "v", c.text).Accepted) << c.text;
        EXPECT_EQ(Shown("show :v"), c.shown) << c.text;
    }
}

TEST_F(ItemTextTest, AWrappedValueReadsBackWithoutItsTildes)
{
    Run("make \"v []");
    // The numbers 1 to 30 with their blanks take 80 characters, enough to make the printed text
    // wrap.
    Run("repeat 30 [make \"v lput repcount :v]");
    const TItemText text = PrintItemText(TItemKind::Variable, "v");
    EXPECT_NE(text.Text.find(" ~\r\n"), std::string::npos) << text.Text;
    EXPECT_TRUE(ReadBack(TItemKind::Variable, "v", text.Text).Accepted);
    // A tilde or line end read as an element would raise the count above 30.
    EXPECT_EQ(Shown("show count :v"), "30\n");
}

TEST_F(ItemTextTest, PropertyListTexts)
{
    Run("pprop \"pet \"legs 4");
    const TItemText text = PrintItemText(TItemKind::PropertyList, "pet");
    EXPECT_TRUE(ReadBack(TItemKind::PropertyList, "pet", text.Text + "\r\ntail 1").Accepted);
    EXPECT_EQ(Shown("show plist \"pet"), "[legs 4 tail 1]\n");
    // "ears" has no value beside it, so the text is refused and the list keeps the pairs it had
    // before.
    const TReadBack refused = ReadBack(TItemKind::PropertyList, "pet", text.Text + "\r\nears");
    EXPECT_FALSE(refused.Accepted);
    EXPECT_NE(ErrorCode, 0);
    ErrorCode = 0;
    EXPECT_EQ(Shown("show plist \"pet"), "[legs 4 tail 1]\n");
    // Accepted although the callback would answer Cancel, so emptying a property list does not
    // hang on the erase question.
    const TReadBack emptied = ReadBack(TItemKind::PropertyList, "pet", "");
    EXPECT_TRUE(emptied.Accepted);
    EXPECT_TRUE(emptied.DefinitionsChanged);
}

TEST_F(ItemTextTest, NestedArraysLongLinesAndPictures)
{
    // An array as the value itself is marked as a picture; the same array inside a list is marked
    // as nested. The root keeps it alive while Cons allocates.
    LocalRoot array = MakeArrayAtom(2);
    SetVariable(array, "p");
    EXPECT_TRUE(PrintItemText(TItemKind::Variable, "p").Picture);
    LocalRoot list = Cons(0, array, Nil);
    SetVariable(list, "a");
    EXPECT_TRUE(PrintItemText(TItemKind::Variable, "a").NestedArray);
    Run("define \"long [[] [print \"" + std::string(260, 'x') + "]]");
    EXPECT_TRUE(PrintItemText(TItemKind::Procedure, "long").Cut);
}

TEST_F(ItemTextTest, TheReaderStateSurvivesTheReadBack)
{
    SetLineBuffer("print 5");
    LinePos = 3;
    EchoDefinitions = 1;
    Run("define \"p [[]]");
    // The line is set again because Run, in between, may use the same buffer.
    SetLineBuffer("print 5");
    EXPECT_TRUE(ReadBack(TItemKind::Procedure, "p", "to p\r\nprint 6\r\nend\r\n").Accepted);
    EXPECT_STREQ(LineBuffer, "print 5");
    EXPECT_EQ(EchoDefinitions, 1);
    EXPECT_FALSE(LoadingSource);
    EXPECT_EQ(SourceFile, nullptr);
    EchoDefinitions = 0;
}

TEST(JoinedLines, LineEndsBecomeBlanksAndWrappingTildesGo)
{
    // The blank before a wrapping tilde stays and the line end adds another, hence two blanks. A
    // tilde attached to a word belongs to it and is kept.
    EXPECT_EQ(JoinedLines("1 2 ~\r\n3 ~\r\n4"), "1 2  3  4");
    EXPECT_EQ(JoinedLines("a~\r\nb"), "a~ b");
}

}  // namespace

}  // namespace kestrando

/*
 * Tests the editor's text model without a window: typing, tabs, caret moves, undo, selection,
 * drops, the clipboard, searching and the colouring of primitive names. The model reports to a
 * surface, which is replaced here by a fake that records beeps, errors and notices and supplies
 * the clipboard and the answers to prompts. Cases send characters and keys as the widget would and
 * compare the whole text, in which every line ends with CR LF. Cells count from zero, and so do
 * the selection offsets, unlike the offsets of the line store.
 */
#include "editor/text/highlight_runs.h"
#include "editor/text/source_text.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace kestrando {

namespace {

class TFakeSurface : public TEditorSurface {
public:
    void Beep() override { ++beeps; }
    void ShowError(uint16_t code) override { errors.push_back(code); }
    void InvalidateLines(int, int) override { }
    void ViewChanged() override { }
    void RequestClose() override { ++closes; }
    void NotFound(std::string_view text) override { notFound.emplace_back(text); }
    Answer AskReplace() override
    {
        // Answers are used up in order. When none is left the prompt is cancelled, so a run that
        // asks too often stops instead of going on replacing.
        const Answer answer = answers.empty() ? Answer::Cancel : answers.front();
        if (!answers.empty())
            answers.pop_front();
        return answer;
    }
    bool StopRequested() override { return false; }
    std::string ClipboardText() override { return clipboard; }
    bool PutClipboard(std::string_view text) override
    {
        clipboard = text;
        return true;
    }

    int beeps = 0;
    int closes = 0;
    std::vector<uint16_t> errors;
    std::vector<std::string> notFound;
    std::deque<Answer> answers;
    std::string clipboard;
};

class SourceTextTest : public ::testing::Test {
public:
    void Type(std::string_view text)
    {
        // Enter reaches the model as a CR, so a line feed in the test text is sent as one.
        for (const char ch : text)
            model.Character(static_cast<uint8_t>(ch == '\n' ? '\r' : ch));
    }
    void Key(TEditKey key, bool ctrl = false, bool shift = false) { model.KeyDown(key, ctrl, shift); }
    std::string All() { return model.WholeText(); }
    void Load(std::string_view text)
    {
        model.AppendText(text);
        model.FinishText(false);
        model.GoToInitialLine(0, false, false);
        // Loading must not count as a change made by the user.
        model.ClearModified();
    }
    int Column() const { return model.Caret().Column; }
    int Line() const { return model.Caret().Line; }

    // Declared before the model, which is built with a reference to it and must be destroyed
    // first.
    TFakeSurface surface;
    TSourceText model{surface};
};

TEST_F(SourceTextTest, TabStopsComeFromTheLineAbove)
{
    Load("setpc 4 fd 30\r\n\r\n  \r\n");
    for (const int line : {1, 2}) {
        model.PlaceCaret({line, 0}, false, false);
        for (const int stop : {6, 8, 11, 13, 16}) {
            model.Character(9);
            EXPECT_EQ(Column(), stop) << line;
        }
    }
}

TEST_F(SourceTextTest, TabUnderAnIndentedLineAndPastItsEnd)
{
    // "repeat" starts at 2 and "4" at 9, so Tab goes from 2 to 9. The blanks then carry the caret
    // past the end of that line at 18, where the next multiple of eight is 24.
    Type("  repeat 4 [fd 10]\n");
    Type("  ");
    model.Character(9);
    EXPECT_EQ(Column(), 9);
    Type("           ");
    model.Character(9);
    EXPECT_EQ(Column(), 24);
}

TEST_F(SourceTextTest, TabBeepsWhenTheLineWouldPass255)
{
    // With no line above, the next stop after 250 would be 256. That is over the limit, so the
    // line stays as it is and the model beeps.
    Type(std::string(250, 'x'));
    model.Character(9);
    EXPECT_EQ(surface.beeps, 1);
    EXPECT_EQ(Column(), 250);
}

TEST_F(SourceTextTest, BackspaceDedentsToTheLinesAbove)
{
    model.AutoIndent = true;
    Type("setpc 4 fd 30\n   fd 1\n");
    EXPECT_EQ(Column(), 3);
    // The new line starts at 3 and the blanks bring it to 6. The first backspace returns to the
    // indentation of the line above, 3, and the second to that of the line before it, 0.
    Type("   ");
    model.Character(8);
    EXPECT_EQ(Column(), 3);
    model.Character(8);
    EXPECT_EQ(Column(), 0);
    EXPECT_EQ(All(), "setpc 4 fd 30\r\n   fd 1\r\n\r\n");
}

TEST_F(SourceTextTest, EnterKeepsTheIndentationAndMovesTheRest)
{
    model.AutoIndent = true;
    Type("    fd 10 rt 90");
    // Five steps back from column 15 put the caret at 10, just before "rt". The blank before it
    // stays on the first line, and the moved rest gets the four blanks of indentation.
    for (int i = 0; i < 5; ++i)
        Key(TEditKey::Left);
    Type("\n");
    EXPECT_EQ(All(), "    fd 10 \r\n    rt 90\r\n");
    EXPECT_EQ(Line(), 1);
    EXPECT_EQ(Column(), 4);
}

TEST_F(SourceTextTest, WordMovesAndRememberedColumn)
{
    Load("abcdefgh\r\nab\r\nabcdefgh\r\nfd 10 [rt 90]\r\n");
    Key(TEditKey::End);
    Key(TEditKey::Down);
    // The short line holds the caret at 2, but the column 8 it came from is remembered and used
    // again on the next long line.
    EXPECT_EQ(Column(), 2);
    Key(TEditKey::Down);
    EXPECT_EQ(Column(), 8);
    Key(TEditKey::Down);
    Key(TEditKey::Home);
    Key(TEditKey::Right);
    Key(TEditKey::Left, true);
    EXPECT_EQ(Line(), 2) << "Ctrl+Left at column 1 goes up";
    EXPECT_EQ(Column(), 8);
    Key(TEditKey::Right, true);
    EXPECT_EQ(Line(), 3);
    EXPECT_EQ(Column(), 0);
    Key(TEditKey::Right, true);
    EXPECT_EQ(Column(), 3);
    Key(TEditKey::Right, true);
    // The bracket at 6 is passed over, because the next word starts at 7.
    EXPECT_EQ(Column(), 7);
    Key(TEditKey::End);
    Key(TEditKey::Left, true);
    EXPECT_EQ(Column(), 10);
}

TEST_F(SourceTextTest, UndoIsItsOwnRedo)
{
    Type("ab");
    // The move ends the step of typing, so the undo takes back "c" alone. A second undo undoes the
    // first, caret included.
    Key(TEditKey::Home);
    Type("c");
    model.Undo();
    EXPECT_EQ(All(), "ab\r\n");
    EXPECT_EQ(Column(), 0);
    model.Undo();
    EXPECT_EQ(All(), "cab\r\n");
    EXPECT_EQ(Column(), 1);
}

TEST_F(SourceTextTest, BackspacesUndoAtOnce)
{
    Type("abc");
    // The moves separate the typing from the deleting. The three backspaces then form one step,
    // which a single undo takes back.
    Key(TEditKey::Home);
    Key(TEditKey::End);
    for (int i = 0; i < 3; ++i)
        model.Character(8);
    EXPECT_EQ(All(), "\r\n");
    model.Undo();
    EXPECT_EQ(All(), "abc\r\n");
}

TEST_F(SourceTextTest, DeleteJoinsLinesButNotAtTheEnd)
{
    Load("ab\r\ncd\r\n");
    Key(TEditKey::End);
    Key(TEditKey::Delete);
    EXPECT_EQ(All(), "abcd\r\n");
    Key(TEditKey::End);
    // The caret is at the end of the last line, so there is nothing to join and the final line end
    // stays.
    Key(TEditKey::Delete);
    EXPECT_EQ(All(), "abcd\r\n");
}

TEST_F(SourceTextTest, ShiftKeysSelectAndTypingReplaces)
{
    Load("fd 10\r\nrt 90\r\n");
    Key(TEditKey::End, true, true);
    int32_t from = 0;
    int32_t to = 0;
    model.GetSelection(from, to);
    EXPECT_EQ(from, 0);
    // Five characters, a line end of two and five more make 12. The final line end is left out of
    // the selection.
    EXPECT_EQ(to, 12);
    Key(TEditKey::Home, true, true);
    EXPECT_FALSE(model.HasSelection());
    Key(TEditKey::End, true, true);
    Type("x");
    EXPECT_EQ(All(), "x\r\n");
}

TEST_F(SourceTextTest, DroppingALineAtTheStartMovesIt)
{
    Load("a\r\nb\r\nc\r\n");
    model.PlaceCaret({1, 0}, false, false);
    model.PlaceCaret({2, 0}, true, false);
    model.Drop({0, 0}, false);
    EXPECT_EQ(All(), "b\r\na\r\nc\r\n");
    int32_t from = 0;
    int32_t to = 0;
    model.GetSelection(from, to);
    EXPECT_EQ(from, 0);
    EXPECT_EQ(to, 3);
}

TEST_F(SourceTextTest, DropsCopyMoveBelowOrOnlyPlaceTheCaret)
{
    Load("a\r\nb\r\nc\r\n\r\n");
    model.PlaceCaret({0, 0}, false, false);
    model.PlaceCaret({2, 0}, true, false);
    // The target lies below the selection. Removing the two lines shifts it up, so they land
    // behind "c" and not further down.
    model.Drop({3, 0}, false);
    EXPECT_EQ(All(), "c\r\na\r\nb\r\n\r\n") << "two lines below a third";
    // A copy into the middle of a line: "a" joins onto "c", and what followed the caret becomes a
    // line of its own.
    model.Drop({0, 1}, true);
    EXPECT_EQ(All(), "ca\r\nb\r\n\r\na\r\nb\r\n\r\n");
    model.Drop({1, 0}, false);
    EXPECT_FALSE(model.HasSelection()) << "a drop inside the selection places the caret";
    EXPECT_EQ(model.Caret(), (TCell{1, 0}));
    // The drop that only placed the caret is no step of its own, so this undo takes back the copy.
    model.Undo();
    EXPECT_EQ(All(), "c\r\na\r\nb\r\n\r\n");
}

TEST_F(SourceTextTest, DroppingJustAfterTheSelectionChangesNothing)
{
    Load("abcd\r\n");
    model.PlaceCaret({0, 1}, false, false);
    model.PlaceCaret({0, 3}, true, false);
    model.Drop({0, 3}, false);
    EXPECT_EQ(All(), "abcd\r\n");
    EXPECT_TRUE(model.HasSelection());
}

TEST_F(SourceTextTest, ClicksSelectLinesAndWords)
{
    Load("fd 10 [rt 90]\r\nbk 5\r\n");
    model.PlaceCaret({1, 2}, false, true);
    int32_t from = 0;
    int32_t to = 0;
    model.GetSelection(from, to);
    EXPECT_EQ(from, 15);
    EXPECT_EQ(to, 19);
    model.PlaceCaret({0, 1}, true, true);
    EXPECT_EQ(model.Caret(), (TCell{1, 4})) << "Shift+Ctrl+click does nothing";
    model.PlaceCaret({0, 8}, false, false);
    model.SelectWords({0, 8}, false);
    model.GetSelection(from, to);
    EXPECT_EQ(from, 7);
    EXPECT_EQ(to, 9);
    model.PlaceCaret({0, 6}, false, false);
    model.SelectWords({0, 6}, false);
    EXPECT_FALSE(model.HasSelection()) << "a double click on [ selects nothing";
}

TEST_F(SourceTextTest, PasteStopsAtTheLimitOfTheStore)
{
    // The text with its final line end: 65533 bytes fit, 65534 do not.
    surface.clipboard = std::string(65531, 'x');
    model.Paste();
    EXPECT_TRUE(surface.errors.empty());
    EXPECT_EQ(model.TextLength(), 65531);
    EXPECT_EQ(model.Store().End() - 1, 65533);
    model.Clear();
    surface.clipboard = std::string(65532, 'x');
    model.Paste();
    // Pasting is all or nothing: a text one byte too long leaves the store empty.
    EXPECT_EQ(surface.errors, std::vector<uint16_t>{TSourceText::MemoryShort});
    EXPECT_EQ(model.TextLength(), 0);
}

TEST_F(SourceTextTest, PastedLinesAndTabs)
{
    // The tab is filled up with blanks to column 8, a lone line feed becomes a full line end and
    // the control character is dropped.
    surface.clipboard = "a\tb\nc\r\nd\x01";
    model.Paste();
    EXPECT_EQ(All(), "a       b\r\nc\r\nd\r\n");
    EXPECT_EQ(model.Caret(), (TCell{2, 1}));
}

TEST_F(SourceTextTest, ALongPastedLineCanBeOpenedAndKeepsItsText)
{
    const std::string line(300, 'a');
    surface.clipboard = line + "\r\nb";
    model.Paste();
    Key(TEditKey::Up);
    Key(TEditKey::End);
    EXPECT_EQ(Column(), 300);
    // The line is already past the limit for typing, so "z" is not taken. Leaving the line must
    // write it back uncut.
    Type("z");
    Key(TEditKey::Down);
    EXPECT_EQ(All(), line + "\r\nb\r\n");
}

TEST_F(SourceTextTest, ReplaceAllWithPrompt)
{
    Load("fd 1 fd 2\r\nfd 3\r\nfd 4\r\n");
    // Case is ignored here, so "FD" finds "fd". The answers follow the matches in text order, and
    // No leaves the second one alone.
    model.Search = {"FD", false, "bk", true, true, true};
    surface.answers = {TEditorSurface::Answer::Yes, TEditorSurface::Answer::No, TEditorSurface::Answer::Yes,
                       TEditorSurface::Answer::Yes};
    EXPECT_TRUE(model.RunSearch());
    EXPECT_EQ(All(), "bk 1 fd 2\r\nbk 3\r\nbk 4\r\n");
    EXPECT_TRUE(surface.notFound.empty());
}

TEST_F(SourceTextTest, FindSelectsAndAnAbsentWordIsNoticed)
{
    Load("print 1\r\nPrint 2\r\n");
    // With case respected, "print" in the first line is passed over. The match starts at 7 + 2 =
    // 9, and the next run goes on behind it and finds nothing.
    model.Search = {"Print", true, "", false, false, false};
    EXPECT_TRUE(model.RunSearch());
    int32_t from = 0;
    int32_t to = 0;
    model.GetSelection(from, to);
    EXPECT_EQ(from, 9);
    EXPECT_EQ(to, 14);
    EXPECT_FALSE(model.RunSearch());
    EXPECT_EQ(surface.notFound, std::vector<std::string>{"Print"});
}

TEST_F(SourceTextTest, EnterInInPlaceEditors)
{
    // In these editors Enter never splits the line: one kind beeps and the other asks to be
    // closed.
    model.Kind = BeepOnEnterKind;
    Type("\n");
    EXPECT_EQ(surface.beeps, 1);
    model.Kind = 3;
    Type("\n");
    EXPECT_EQ(surface.closes, 1);
    EXPECT_EQ(model.LineCount(), 1);
}

TEST_F(SourceTextTest, ChosenTextGoesAfterTheWord)
{
    Type("setpc");
    model.InsertChosen("4");
    EXPECT_EQ(model.OpenLine(), "setpc 4");
    EXPECT_EQ(Column(), 7);
    // The 7 characters with a blank and 250 more would make 258, so nothing is inserted.
    model.InsertChosen(std::string(250, 'x'));
    EXPECT_EQ(surface.beeps, 1) << "a chosen text that would pass 255 characters";
    EXPECT_EQ(model.OpenLine(), "setpc 4");
}

TEST_F(SourceTextTest, InitialLineAndProcedureBody)
{
    Load("to p\r\n  fd 1\r\nend\r\n");
    model.GoToInitialLine(0, true, false);
    EXPECT_EQ(model.Caret(), (TCell{1, 2}));
    model.GoToInitialLine(2, true, false);
    EXPECT_EQ(model.Caret(), (TCell{2, 0}));
}

TEST(HighlightRuns, PrimitiveNamesAndTheBlanksBetweenThem)
{
    const auto isPrimitive = [](std::string_view word) { return word == "fd" || word == "rt" || word == "pu"; };
    const auto runs = PrimitiveRuns("pu fd 30 rt [pu  fd]x", isPrimitive);
    std::vector<std::pair<int, int>> spans;
    for (const THighlightRun& run : runs)
        spans.emplace_back(run.Start, run.End);
    // Ends are exclusive. Blanks between two primitives belong to the run, as in 0 to 5 and 13 to
    // 19, while the number and the bracket break it.
    EXPECT_EQ(spans, (std::vector<std::pair<int, int>>{{0, 5}, {9, 11}, {13, 19}}));
}

}  // namespace

}  // namespace kestrando

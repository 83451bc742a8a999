// Box turtles end to end: a fresh program per case whose turtle w shows
// the variable w as a box; err shows the error list of a failing
// instruction list.

#include "e2e_harness.h"

#include <gtest/gtest.h>

namespace kestrando {

namespace {

// One session: typed follows the lines that ExpectBoxes puts first, and expected may leave out
// transcript lines that fall in between.
struct TBoxCase {
    const char* name;
    std::vector<std::string> typed;
    std::vector<std::string> expected;  // lines of the transcript, in order
};

// Checks with EXPECT and not ASSERT, so a session that times out still prints its transcript.
void ExpectBoxes(const TBoxCase& c)
{
    // err catches what its list raises and shows the error list. Because the failing word runs
    // inside err, that list has err 1 after the message. The last line leaves w told and in box
    // mode, which the cases rely on.
    std::vector<std::string> typed = {"to err :l", "catch \"error [run :l]", "show error", "end",
                                      "(maketurtle \"w) tell \"w setboxmode \"true"};
    typed.insert(typed.end(), c.typed.begin(), c.typed.end());
    const TSessionResult result = RunSession(typed);
    EXPECT_FALSE(result.TimedOut) << c.name;
    EXPECT_EQ(result.ExitCode, 0) << c.name;
    EXPECT_TRUE(ContainsInOrder(result.Lines(), c.expected)) << c.name << "\ngot:\n" << result.Transcript;
}

}  // namespace

TEST(BoxSession, MeasuredSizes)
{
    // asize is the width and height in characters. [hi [big] world] takes 16 with its outer
    // brackets and 14 without them; with one item per line it is 3 lines, the widest of 5. In the
    // colour case the word [2]ab [9] cd has 12 characters; without the two codes and one blank 5
    // remain. Both sliders are pp 6, and size alone makes one of them vertical.
    const TBoxCase cases[] = {
        {"show, print and line forms",
         {"make \"w [hi [big] world] show getbox \"asize", "setbox [pp 3] show getbox \"asize",
          "setbox [pp 4] show getbox \"asize"},
         {"[16 1]", "[14 1]", "[5 3]"}},
        {"colour codes take no room",
         {"setbox [pp 5] make \"w (word char 91 2 char 93 \"ab char 32 char 91 9 char 93 char 32 \"cd)",
          "show getbox \"asize"},
         {"[5 1]"}},
        {"a vertical slider", {"setbox [pp 6 size [1 4]] make \"w 3 show getbox \"asize"}, {"[2 4]"}},
        {"a horizontal slider", {"setbox [pp 6] make \"w 3 show getbox \"asize"}, {"[19 1]"}},
    };
    for (const TBoxCase& c : cases)
        ExpectBoxes(c);
}

TEST(BoxSession, Settings)
{
    // Sizes out of range are clamped without an error, [150 -2] to [99 0], while a negative margin
    // is kept. A bad entry cancels the whole list: after [pp 2 title 2] fails, pp is still 1.
    // Message 6 keeps its #a, #b and #c, and their values close the error list, here 0 1 2.
    // Setting pp 6 also turns bg to 7 and edit to 0.
    const TBoxCase cases[] = {
        {"sizes are clamped", {"setbox [size [150 -2]] show getbox \"size"}, {"[99 0]"}},
        {"unknown key", {"err [setbox [color 1]]"}, {"[2 [setbox does not like color as input] err 1 setbox color]"}},
        {"key without value", {"err [setbox [bg]]"}, {"[2 [setbox does not like bg as input] err 1 setbox [bg]]"}},
        {"nothing changes after an error",
         {"err [setbox [pp 2 title 2]]", "show getbox \"pp"},
         {"[6 [setbox needs a number from #a to #b, not #c] err 1 setbox [0 1 2]]", "1"}},
        {"white reads back as 15", {"setbox [bg 15] show getbox \"bg"}, {"15"}},
        {"a negative margin", {"setbox [margin -5] show getbox \"margin"}, {"-5"}},
        {"the whole list",
         {"show (getbox)"},
         {"[pp 1 size [0 0] title 1 frame 1 bg 15 edit 1 offset 0 margin 0 from [0 0]]"}},
        {"a slider is grey and not editable", {"setbox [pp 6] show (list getbox \"bg getbox \"edit)"}, {"[7 0]"}},
        {"not settable",
         {"err [setbox [asize [1 1]]]"},
         {"[2 [setbox does not like asize as input] err 1 setbox asize]"}},
        {"an ordinary turtle has no box", {"tell 0 show getbox \"pp"}, {"[]"}},
        {"no told turtle",
         {"tell [] err [getbox \"pp]"},
         {"[32 [getbox needs a turtle that is told] err 1 getbox []]"}},
    };
    for (const TBoxCase& c : cases)
        ExpectBoxes(c);
}

TEST(BoxSession, Sliders)
{
    // A number is brought into the from range and loses its fraction: 77 gives 50, -3.9 gives 0
    // and 12.9 gives 12. The range [5 5] becomes [1 10] and does not fall back to the former [0
    // 50].
    const TBoxCase cases[] = {
        {"values are clamped and truncated",
         {"setbox [pp 6 from [0 50]] make \"w 77 show :w make \"w -3.9 show :w make \"w 12.9 show :w"},
         {"50", "0", "12"}},
        {"an empty range becomes 1 to 10",
         {"setbox [pp 6 from [0 50]] setbox [from [5 5]] show getbox \"from"},
         {"[1 10]"}},
        {"a former slider keeps words",
         {"setbox [pp 6 from [0 50]] setbox [pp 3] make \"w \"hello show :w"},
         {"hello"}},
    };
    for (const TBoxCase& c : cases)
        ExpectBoxes(c);
}

TEST(BoxSession, PrintToAndShapes)
{
    // printto [] ends the redirection before the results are shown. The printed x is stored as a
    // line within the list of lines, hence [[x]]. In the last case the 0 in size leaves the width
    // to be measured, while the height stays 5 although w grows to 30 items.
    const TBoxCase cases[] = {
        {"printto makes a line box",
         {"(maketurtle \"u) printto \":u print \"x printto [] tell \"u show getbox \"pp show :u"},
         {"4", "[[x]]"}},
        {"an ordinary turtle again gets the built-in shape",
         {"make \"w 1 show count getshape", "setboxmode \"false show count getshape"},
         {"1", "24"}},
        {"a box follows its variable without errors",
         {"make \"w [] setbox [pp 4 size [0 5]] repeat 30 [make \"w lput repcount :w] show getbox \"asize"},
         {"[3 5]"}},
    };
    for (const TBoxCase& c : cases)
        ExpectBoxes(c);
}

// The box editor over a shown box, opened by edit of its variable; keys and
// text go to it while it is open.
TEST(BoxSession, Editor)
{
    // Enter stores in a pp 3 box or a slider but starts a new line in a pp 4 box, where F12
    // stores. The slider needs edit 1 because pp 6 turns editing off; the typed 999 replaces the 5
    // and is clamped to 200. A refused text leaves the value alone and the editor open, so Esc has
    // to come before show. @@popup names the choice before Alt+Space opens the menu.
    const TBoxCase cases[] = {
        {"Enter stores a print-form box",
         {"st setbox [pp 3] make \"w [hello]", "edit \":w", "@@key End", "@@text  there", "@@key Return", "show :w"},
         {"[hello there]"}},
        {"Esc keeps the value",
         {"st setbox [pp 3] make \"w [hello]", "edit \":w", "@@text xyz", "@@key Esc", "show :w"},
         {"[hello]"}},
        {"lines become items and F12 stores",
         {"st setbox [pp 4] make \"w [[a]]", "edit \":w", "@@key Ctrl+End", "@@key Return", "@@text b", "@@key Return",
          "@@text c d", "@@key F12", "show :w"},
         {"[[a][b][c d]]"}},
        {"a final line end adds an empty item",
         {"st setbox [pp 4] make \"w [[a]]", "edit \":w", "@@key Ctrl+End", "@@key Return", "@@key F12", "show :w"},
         {"[[a][]]"}},
        {"one word in a show-form box",
         {"st make \"w \"abc", "edit \":w", "@@key End", "@@text d", "@@key F12", "show :w"},
         {"abcd"}},
        {"a slider's number is replaced and clamped",
         {"st setbox [pp 6 from [0 200] edit 1] make \"w 5", "edit \":w", "@@text 999", "@@key Return", "show :w"},
         {"200"}},
        {"a stray bracket keeps the editor open",
         {"st setbox [pp 3] make \"w \"a", "edit \":w", "@@key End", "@@text ]", "@@key Return", "@@key Esc",
          "show :w"},
         {"[dialog Workspace error] A closing bracket without an opening one", "a"}},
        {"a text beyond the buffer is refused and the editor stays open",
         {"make \"big [] repeat 905 [make \"big fput \"abcdefghi :big] st make \"w :big setbox [pp 4]", "edit \":w",
          "@@key Ctrl+End", "@@text 0123456789012345678901234567890123456789", "@@key Return",
          "@@text 0123456789012345678901234567890123456789", "@@key F12", "@@key Esc", "show count :w"},
         {"[dialog Workspace error] The text cannot be stored: it is too long, or memory is short", "905"}},
        {"the system menu's Close stores",
         {"st setbox [pp 3] make \"w [hello]", "edit \":w", "@@key End", "@@text  there", "@@popup 61536",
          "@@key Alt+Space", "show :w"},
         {"[hello there]"}},
        {"its Move and a command it has not leave the editor open",
         {"st setbox [pp 3] make \"w [hello]", "edit \":w", "@@text x", "@@popup 61456", "@@key Alt+Space",
          "@@popup 61440", "@@key Alt+Space", "@@popup 999", "@@key Alt+Space", "@@key Esc", "show :w"},
         {"[hello]"}},
        {"a box that is not editable opens the item editor",
         {"st setbox [pp 3 edit 0] make \"w \"a", "edit \":w", "@@text b", "@@key Esc", "show :w"},
         {"[dialog Close editor] Do you want to keep the changes to the variable w?", "ba"}},
    };
    for (const TBoxCase& c : cases)
        ExpectBoxes(c);
}

// readlistturtle under the dialog seam: the field's text is read on Enter.
TEST(BoxSession, TurtleTextInput)
{
    // The @@type step stands before the line that opens the field, since that line waits for the
    // answer. With nobody told the initial text still comes out as a list: "w gives [w].
    const TBoxCase cases[] = {
        {"the initial text", {"show (readlistturtle [p q] 120)"}, {"[dialog ] ", "[p q]"}},
        {"typed text", {"@@type 101 x y", "show readlistturtle"}, {"[x y]"}},
        {"a stray bracket beeps and keeps the field",
         {"@@type 101 a ]", "show readlistturtle"},
         {"[beep]", "[dialog stays open]", "[]"}},
        {"no told turtle", {"tell [] show (readlistturtle \"w)"}, {"[w]"}},
        {"the width",
         {"err [(readlistturtle [a] 3000)]"},
         {"[6 [readlistturtle needs a number from #a to #b, not #c] err 1 readlistturtle [1 2048 3000]]"}},
    };
    for (const TBoxCase& c : cases)
        ExpectBoxes(c);
}

// The step dialog before each move while stepping is on.
TEST(BoxSession, StepDialog)
{
    // Button 102 stops the line before the move is made. Button 103 ends the asking for the rest
    // of that line: repeat 4 shows one dialog and walks its square back to [0 0], but stepping
    // stays on, so bk 5 on the next line asks again.
    const TBoxCase cases[] = {
        {"each move shows itself first",
         {"setlogo [stepping 1]", "fd 30 rt 45", "show pos show heading"},
         {"[dialog Step] forward 30", "[dialog Step] right 45", "[0 30]", "45"}},
        {"stop leaves the turtle where it was",
         {"setlogo [stepping 1]", "@@press 102", "fd 10", "show pos"},
         {"[dialog Step] forward 10", "Stopped", "[0 0]"}},
        {"stepping off lets the line finish alone",
         {"setlogo [stepping 1]", "@@press 103", "repeat 4 [fd 10 rt 90] show pos", "bk 5"},
         {"[dialog Step] forward 10", "[0 0]", "[dialog Step] back 5"}},
        {"without stepping no dialog", {"setlogo [stepping 0]", "fd 5 show pos"}, {"? fd 5 show pos", "[0 5]"}},
    };
    for (const TBoxCase& c : cases)
        ExpectBoxes(c);
}

// Shift and the right button drag a variable from the memory window onto the page, where
// it becomes a shown, pen-up box of kind 1.
TEST(BoxSession, VariablesDroppedOnThePage)
{
    // The view can be dragged from once it is open: the first @@dragitem with view is unavailable,
    // then s and Return open it. In the third case the turtle stood at [0 50] with its pen down;
    // the drop moves it and lifts the pen, and show works without a new tell. In the last case [0
    // w] proves that the refused drops left no turtle behind.
    const TBoxCase cases[] = {
        {"from the list",
         {"make \"speed 5", "@@key F4", "@@dragitem speed 30 40",
          "tell \"speed show (list pos getbox \"pp penstate shown?)"},
         {"[[30 40] 1 [pu 0 1 0] true]"}},
        {"from its view",
         {"make \"speed 5", "@@key F4", "@@dragitem speed 0 0 view", "@@text s", "@@key Return",
          "@@dragitem speed -20 -10 view", "tell \"speed show pos"},
         {"[dragitem speed unavailable]", "[-20 -10]"}},
        {"a told turtle is reset and stays told",
         {"(maketurtle \"speed) tell \"speed pd fd 50 make \"speed [a b]", "@@key F4", "@@dragitem speed 10 10",
          "show (list pos penstate getbox \"pp)"},
         {"[[10 10][pu 0 1 0] 1]"}},
        {"an image, a long name and a drop off the page beep",
         {"make \"img emptyimage make \"abcdefghijklmnopq 1 make \"far 1", "@@key F4", "@@dragitem img 0 0",
          "@@dragitem abcdefghijklmnopq 0 0", "@@dragitem far 5000 5000", "show allturtles"},
         {"[beep]", "[beep]", "[beep]", "[0 w]"}},
    };
    for (const TBoxCase& c : cases)
        ExpectBoxes(c);
}

}  // namespace kestrando

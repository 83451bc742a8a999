/*
 * Plays sessions in which a dialog or a mouse picker asks for the inputs of a command and writes
 * the finished instruction. The word chooser outputs it as a list, or the empty list after Cancel;
 * F9 and Enter on a lone word put it on the command line and run it, while the chooser menu and F9
 * in an editor insert it. The @@ steps that answer a dialog stand before the line that opens it,
 * because that line waits until the dialog closes. ExpectLines checks a session by looking for
 * lines in order.
 */
#include "e2e_harness.h"

#include <gtest/gtest.h>

namespace kestrando {

namespace {

// The unnamed namespace keeps this helper apart from a function of the same name in another test
// file.
void ExpectLines(const std::vector<std::string>& typed, const std::vector<std::string>& expected)
{
    const TSessionResult result = RunSession(typed);
    EXPECT_FALSE(result.TimedOut);
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_TRUE(ContainsInOrder(result.Lines(), expected)) << result.Transcript;
}

}  // namespace

TEST(ChooserSession, NothingToAskNeedsNoDialog) { ExpectLines({"show chooser \"clean"}, {"[clean]"}); }

TEST(ChooserSession, RefusedRequestsAreErrors)
{
    // A list is refused even when it holds a known command, as [fd] does; print shows that the
    // session goes on after the errors.
    ExpectLines({"(chooser \"setpos [1 2])", "show chooser \"nosuchword", "show chooser [fd]", "print 1"},
                {"Error: Too many inputs to chooser", "Error: chooser does not like nosuchword as input",
                 "Error: chooser does not like fd as input", "1"});
}

TEST(ChooserSession, TheInputsChooserWritesEachInputByItsKind)
{
    // 202 and 204 are the first and second input. Words get their quote and numbers stay bare, so
    // box yields 30 but "blue. A procedure's own input names serve as labels.
    ExpectLines({"@@set 202 pen", "@@set 204 size", "show chooser \"gprop", "to box :w :col", "end", "@@set 202 30",
                 "@@set 204 blue", "show chooser \"box"},
                {"[dialog Gprop] Word: Property:", "[gprop \"pen \"size]", "[dialog Box] w: col:", "[box 30 \"blue]"});
}

TEST(ChooserSession, AnUnbalancedListKeepsTheDialogOpen)
{
    // The text stands for the inside of the list, so a b becomes [a b], and brackets that do not
    // pair up are refused on OK.
    ExpectLines({"@@set 202 [a [b", "@@press 107", "@@set 202 a b", "@@press 107", "show chooser \"tell"},
                {"[dialog Tell] List:", "[beep]", "[dialog stays open]", "[tell [a b]]"});
}

TEST(ChooserSession, ACancelledChooserOutputsTheEmptyList)
{
    ExpectLines({"@@press 2", "show chooser \"sety"}, {"[dialog Sety] Number:", "[]"});
}

TEST(ChooserSession, TheCommandListOption)
{
    // Short names are stored under their full names and the second rt is dropped, which leaves
    // three. After the list with nosuch neither those three nor fd alone remain, but 20 names that
    // start with forward. Setting the list to itself must keep all 20.
    ExpectLines(
        {"setlogo [picker [rt fd rt setpc]]", "show logo \"picker", "setlogo [picker [fd nosuch]]",
         "show first logo \"picker", "show count logo \"picker", "setlogo (list \"picker logo \"picker)",
         "show count logo \"picker"},
        {"[right forward setpencolour]", "Error: setlogo does not like fd nosuch as input", "forward", "20", "20"});
}

TEST(ChooserSession, ThirtyOneNamesKeepThirty)
{
    // Repeated names count towards the limit of thirty: the text holds 16 * 2 + 1 = 33, so rt
    // comes too late and fd and print are left.
    std::string names;
    for (int i = 0; i < 16; ++i)
        names += " fd print";
    ExpectLines({"setlogo [picker [" + names + " rt]]", "show count logo \"picker"}, {"2"});
    // These are 31 different names, so home, the last, is cut and setprompt ends the list.
    std::string many = "setlogo [picker [";
    for (const char* name : {"fd",      "bk",    "lt",      "rt",      "print", "show",      "type",    "make",
                             "thing",   "erase", "first",   "last",    "count", "setx",      "sety",    "setpos",
                             "towards", "sound", "tell",    "polygon", "run",   "load",      "printto", "setpath",
                             "word",    "gprop", "remprop", "not",     "sum",   "setprompt", "home"})
        many += std::string(name) + ' ';
    ExpectLines({many + "]]", "show count logo \"picker", "show last logo \"picker"}, {"30", "setprompt"});
}

TEST(ChooserSession, F9OnTheCommandLineInsertsAndRuns)
{
    ExpectLines({"@@text sety", "@@set 202 75", "@@press 107", "@@key F9", "show ycor"}, {"sety 75", "75"});
}

TEST(ChooserSession, EnterOnALoneWordAsksForItsInputs)
{
    // The prepared 40 serves the first sety alone. The second finds no answer, its dialog stays
    // open, and print must still work after it.
    ExpectLines({"@@set 202 40", "sety", "show ycor", "sety", "print 5"},
                {"[dialog Sety] Number:", "sety 40 ", "40", "[dialog stays open]", "5"});
}

TEST(ChooserSession, OneWordLinesWithNothingToAskRun)
{
    ExpectLines({"to hello", "print \"hi", "end", "hello", "home", "show pos"}, {"hi", "[0 0]"});
}

}  // namespace kestrando

namespace kestrando {

TEST(ChooserSession, TheColourChooserStartsAtThePenColourAndFollowsTheBars)
{
    // Bar 118 moves the third colour part: 191, then a page of 10 to 201, then the end. A colour
    // that has a number is shown by it, hence 1 and 9, and [0 0 201] has none. Typing [12 256
    // beeps at the 6, as a part ends at 255, and leaves [12 25.
    ExpectLines({"setpc 4", "@@show 106", "show chooser \"setpc", "@@set 104 [0 0 0]", "@@scroll 118 191", "@@show 104",
                 "@@scroll 118 pagedown", "@@show 104", "@@scroll 118 bottom", "@@show 104", "@@type 104 [12 256",
                 "@@show 104", "@@press 2", "show chooser \"setpc"},
                {"[dialog Colour] ", "[control 106] 4", "[setpc 4]", "[control 104] 1", "[control 104] [0 0 201]",
                 "[control 104] 9", "[beep]", "[control 104] [12 25", "[]"});
}

// A new turtle drops the cached chain of told turtles; the choosers find the told one anew.
TEST(ChooserSession, ChoosersStartAtTheToldTurtleAfterTheOrderChanged)
{
    // The settings are made before turtle a exists, so the four answers have to come from turtle
    // 0.
    ExpectLines({"seth 90 setpc 4 setpw 3 setframemode \"true setframe 3", "(maketurtle \"a) reorder \"a tell 0",
                 "show chooser \"seth", "show chooser \"setpc", "show chooser \"setpw", "show chooser \"setframe"},
                {"[seth 90]", "[setpc 4]", "[setpw 3]", "[setframe 3]"});
}

TEST(ChooserSession, AColourDefaultMayBeAList)
{
    ExpectLines({"@@scroll 116 lineup", "@@show 104", "show (chooser \"setpc [255 0 0])", "(chooser \"setpc 16)"},
                {"[control 104] [254 0 0]", "[setpc [254 0 0]]", "Error: chooser needs a number from 0 to 15, not 16"});
}

TEST(ChooserSession, SampleChoosersRefuseWhatTheyCannotShow)
{
    // The limit of the default depends on the command: setpattern stops at 4, while setpw passes
    // 40000 through. A double click both picks the sample and closes the dialog.
    ExpectLines({"(chooser \"setpattern 9)", "@@type 104 7", "@@type 104 00", "@@type 104 3",
                 "show chooser \"setpattern", "show (chooser \"setpw 40000)", "@@dblclick 106 3",
                 "show chooser \"setfillpattern"},
                {"Error: chooser needs a number from 0 to 4, not 9", "[dialog Line style] ", "[beep]", "[beep]",
                 "[setpattern 3]", "[setpw 40000]", "[setfillpattern 3]"});
}

TEST(ChooserSession, TheTextColourChooserWritesTheAttribute)
{
    // The attribute is 16 times the value of 108 plus that of 104: 75 = 4 * 16 + 11, and with 2 in
    // 104 it becomes 4 * 16 + 2 = 66.
    ExpectLines({"settc 75", "@@show 104", "@@show 108", "@@set 104 2", "show chooser \"settc"},
                {"[dialog Text colours] ", "[control 104] 11", "[control 108] 4", "[settc 66]"});
}

}  // namespace kestrando

namespace kestrando {

TEST(ChooserSession, TheAngleChooserFollowsTheMouse)
{
    // A press on 121 is turned into an angle, which is written after the word asked for, seth or
    // rt. A typed fraction is kept.
    ExpectLines({"seth 0", "@@mouse 121 press 65 110", "show chooser \"seth", "seth 30", "@@mouse 121 press 125 70",
                 "show chooser \"rt", "@@type 104 -12.75", "show chooser \"seth"},
                {"[dialog Heading] ", "[seth 180]", "[rt 45]", "[seth -12.75]"});
}

TEST(ChooserSession, TheAngleEditRefusesWhatIsNoAngle)
{
    // The last 0 of 3610 would pass the limit of 360, so it is refused and 360 stays. A lone minus
    // sign may be typed but not accepted with 107.
    ExpectLines({"@@type 104 3610", "@@show 104", "@@press 132", "@@press 2", "show chooser \"seth", "@@type 104 -",
                 "@@press 107", "@@press 2", "show chooser \"lt", "(chooser \"seth 400)"},
                {"[beep]", "[control 104] 360", "[dialog stays open]", "[]", "[dialog stays open]", "[]",
                 "Error: chooser needs a number from -360 to 360, not 400"});
}

TEST(ChooserSession, DebugAndTextChoosersReadLines)
{
    // debug wraps the typed instructions in one list and does not accept an empty text. tt takes
    // an unpaired bracket and closes it, so [q becomes [[q]], unlike the list field of tell.
    ExpectLines({"@@set 104 repeat 3 [fd 5]", "show chooser \"debug", "@@press 107", "@@press 2",
                 "show chooser \"debug", "@@set 104 [x y] z", "show chooser \"tt", "@@set 104 [q", "show chooser \"tt"},
                {"[debug [repeat 3 [fd 5]]]", "[dialog stays open]", "[]", "[tt [[x y] z]]", "[tt [[q]]]"});
}

TEST(ChooserSession, TheFontChooserWritesFaceAndNumbers)
{
    // Bold is written as weight 700, and the box 110 as the 1 among the last three numbers.
    ExpectLines({"@@set 1136 DejaVu Sans", "@@set 1137 Bold", "@@set 1138 12", "@@set 110 1", "show chooser \"settt"},
                {"[dialog Turtle font] Font: Style: Size: Sample", "[settt [DejaVu Sans][12 700 0 1 0]]"});
}

TEST(ChooserSession, F9OnAnEmptyLineOffersTheCommands)
{
    // Two dialogs follow each other here: the double click picks forward, then 202 and 107 answer
    // the one for its number.
    ExpectLines({"@@dblclick 106 forward", "@@set 202 75", "@@press 107", "@@key F9", "show pos"},
                {"[dialog Commands] ", "[dialog Forward] Number:", "forward 75", "[0 75]"});
}

}  // namespace kestrando

namespace kestrando {

TEST(ChooserSession, ThePointPickerReadsTheMouse)
{
    // setpos gets its point as one list and setxy as two numbers.
    ExpectLines({"setpos", "@@pick move 30 40", "@@pick press", "setpos", "show pos", "@@pick move -35 15",
                 "@@pick press", "show chooser \"setxy"},
                {"[picker Point]", "[picker Point]", "setpos [30 40] ", "[30 40]", "[setxy -35 15]"});
}

TEST(ChooserSession, TheRectanglePickerDrawsABand)
{
    // outside? takes left, top, width and height: from -10 to 20 is 30, and from 10 down to -5 is
    // 15. getimage takes distances to the left, up, right and down instead, so -20 30 gives 20 30
    // and -40 gives 40, while 300 is cut to 234. A rectangle without extent beeps and yields the
    // empty list.
    ExpectLines({"@@pick press -10 10", "@@pick release 20 -5", "show chooser \"outside?", "@@pick press -20 30",
                 "@@pick move 300 -40", "@@pick release", "show chooser \"getimage", "@@pick press 5 5",
                 "@@pick release 5 5", "show chooser \"inside?"},
                {"[picker Rectangle]", "[outside? [-10 10 30 15]]", "[getimage [20 30 234 40]]", "[beep]", "[]"});
}

TEST(ChooserSession, TheChooserMenuInsertsWithoutRunning)
{
    // The empty line after Alt+F9 is the Return that runs the inserted setpw 10. The second Alt+F9
    // has no choice prepared and must leave the command line usable.
    ExpectLines({"@@text setpw", "@@popup 174", "@@select 106 5", "@@press 1", "@@key Alt+F9", "", "show penwidth",
                 "@@key Alt+F9", "print 7"},
                {"[dialog Pen width] ", "setpw 10 ", "10", "7"});
}

}  // namespace kestrando

namespace kestrando {

TEST(ChooserSession, TheRulerPickerReadsTheRulerOnly)
{
    // The distance is read from the second coordinate, 60 at 10 60. A press at 300 0 misses the
    // ruler and cancels with a beep.
    ExpectLines({"@@pick move 10 60", "@@pick press", "show chooser \"fd", "@@pick move 300 0", "@@pick press",
                 "show chooser \"bk", "@@text fd", "@@pick move 0 75", "@@pick press", "@@key F9", "", "show ycor"},
                {"[picker Distance]", "[fd 60]", "[beep]", "[]", "fd 75 ", "75"});
}

}  // namespace kestrando

namespace kestrando {

namespace {

// Compares the beginning only, because an inserted instruction can end in a blank, as "sety 40 "
// does on the command line.
bool HasLineStarting(const std::vector<std::string>& lines, std::string_view start)
{
    for (const std::string& line : lines)
        if (line.starts_with(start))
            return true;
    return false;
}

}  // namespace

TEST(ChooserSession, F9InAnEditorAsksForInputsAndNeverRuns)
{
    // Return puts the second command on a line of its own. F12 has to store the procedure before
    // po can list it, with a blank in front of its lines.
    const TSessionResult result =
        RunSession({"edit \"tri", "@@text fd", "@@set 202 30", "@@press 1", "@@key F9", "@@key Return", "@@text setpc",
                    "@@dblclick 106 4", "@@key F9", "@@key F12", "po \"tri"});
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_TRUE(ContainsInOrder(result.Lines(), {"[dialog Forward] Number:", "[dialog Colour] ", "to tri"}))
        << result.Transcript;
    EXPECT_TRUE(HasLineStarting(result.Lines(), " fd 30")) << result.Transcript;
    EXPECT_TRUE(HasLineStarting(result.Lines(), " setpc 4")) << result.Transcript;
}

}  // namespace kestrando

namespace kestrando {

TEST(ChooserSession, TheTurtleMakerWritesMaketurtle)
{
    // Numbers are rounded to two places and lose final zeros: 4.006 gives 4.01, 33.333 gives 33.33
    // and 7.10 gives 7.1. For the existing turtle 0 the fields start from its own place, heading
    // and pen. An empty name is refused and needs Cancel. In 1e5 the e beeps and 15 remains.
    // Button 208 opens the heading dialog on top, so the first 107 closes that one and the second
    // the turtle dialog.
    ExpectLines({"@@set 201 4.006",
                 "@@set 202 -0.5",
                 "@@set 204 0",
                 "@@set 209 1",
                 "@@press 107",
                 "show (chooser \"maketurtle \"ant)",
                 "pu setxy 25 -10 seth 90 ht",
                 "@@show 200",
                 "@@press 107",
                 "show (chooser \"maketurtle 0)",
                 "@@set 203 33.333",
                 "@@set 201 7.10",
                 "@@press 107",
                 "show (chooser \"maketurtle \"12)",
                 "@@set 200",
                 "@@press 107",
                 "@@press 2",
                 "show (chooser \"maketurtle)",
                 "@@type 201 1e5",
                 "@@show 201",
                 "@@press 2",
                 "show (chooser \"maketurtle \"b)",
                 "@@press 208",
                 "@@mouse 121 press 65 110",
                 "@@press 107",
                 "@@show 203",
                 "@@press 107",
                 "show (chooser \"maketurtle \"c)"},
                {"[dialog New turtle] &Name: &X: &Y:", "[maketurtle \"ant [4.01 -0.5 0 pu st tell setframemode]]",
                 "[dialog Turtle] &Name: &X: &Y:", "[control 200] 0",
                 "[maketurtle 0 [25 -10 90 pu ht tell setframemode false]]", "[maketurtle 12 [7.1 0 33.33 st tell]]",
                 "[beep]", "[dialog stays open]", "[]", "[beep]", "[control 201] 15", "[]", "[dialog Heading] ",
                 "[control 203] 180", "[maketurtle \"c [0 0 180 st tell]]"});
}

}  // namespace kestrando

// The image file chooser end to end: a fresh program per case whose image folder holds owl.lgw
// (three phases), many.lgw (nine), a file that is no image, and the folders birds (robin.lgw)
// and empty.

#include "e2e_harness.h"

#include <gtest/gtest.h>

namespace kestrando {

namespace {

// The @@ lines in typed script the dialog and stand ahead of the command that opens it, because
// that command waits until the dialog is closed. What @@show prints therefore comes before the
// result of show chooser in expected.
struct TChooserCase {
    const char* name;
    std::vector<std::string> typed;
    std::vector<std::string> expected;  // lines of the transcript, in order
};

// bad.lgw has the image ending but holds plain text. The .keep files are there to bring up the
// folders birds and empty before the session starts.
TSessionOptions ImageFolderOptions()
{
    TSessionOptions options;
    options.Files = {{"images/bad.lgw", "no image here"}, {"images/birds/.keep", ""}, {"images/empty/.keep", ""}};
    return options;
}

void ExpectChooser(const TChooserCase& c)
{
    // word joins copies of the one-phase :g, three for owl and nine for many. robin is saved while
    // the image folder is birds; the step back to .. is needed for the chooser to start in the
    // outer folder. :g has to be erased at the end, or it would appear in the list of names that
    // hold an image, and the cases that expect this list to be hidden would fail.
    std::vector<std::string> typed = {
        "setgs [200 200]",
        "make \"g getimage [0 0 3 3]",
        "saveimage \"owl (word :g :g :g)",
        "saveimage \"many (word :g :g :g :g :g :g :g :g :g)",
        "(setpath \"image \"birds)",
        "saveimage \"robin :g",
        "(setpath \"image \"..)",
        "erase \":g",
    };
    typed.insert(typed.end(), c.typed.begin(), c.typed.end());
    const TSessionResult result = RunSession(typed, ImageFolderOptions());
    EXPECT_EQ(result.ExitCode, 0) << c.name;
    EXPECT_TRUE(ContainsInOrder(result.Lines(), c.expected)) << c.name << "\ngot:\n" << result.Transcript;
}

TEST(ImageChooser, FilesAndTheirPhases)
{
    // List positions count from 0 and phases from 1, and a choice is written as pairs of first
    // phase and count: positions 1 2 give [2 2], positions 0 2 give [[1 1][3 1]]. While control
    // 123 is off, a marked phase is ignored and the whole file is taken, as "owl without
    // loadimage. The long summary is cut in the display of 124; the result still has all five
    // pairs.
    const TChooserCase cases[] = {
        {"a file",
         {"@@select 1120 owl.lgw", "@@show 1222", "@@press 107", "show chooser \"setshape"},
         {"[control 1222] \"owl", "[setshape \"owl]"}},
        {"put and cursor",
         {"@@select 1120 owl.lgw", "show chooser \"putimage", "@@select 1120 owl.lgw", "show chooser \"setmousecursor"},
         {"[putimage \"owl]", "[setmousecursor \"owl]"}},
        {"phases 2 and 3",
         {"@@select 1120 owl.lgw", "@@set 122 1", "@@set 123 1", "@@show 124", "@@select 110 1 2", "@@show 124",
          "@@press 107", "show chooser \"setshape"},
         {"[control 124] []", "[control 124] [2 2]", "[setshape loadimage \"owl [2 2]]"}},
        {"phases 1 and 3",
         {"@@select 1120 owl.lgw", "@@set 123 1", "@@show 122", "@@select 110 0 2", "@@press 107",
          "show chooser \"setshape"},
         {"[control 122] Show &phases", "[setshape loadimage \"owl [[1 1][3 1]]]"}},
        {"a long summary is cut",
         {"@@select 1120 many.lgw", "@@set 123 1", "@@select 110 0 2 4 6 8", "@@show 124", "@@press 107",
          "show chooser \"setshape"},
         {"[control 124] [[1 1][3 1][5 1][7 1][9 1...", "[setshape loadimage \"many [[1 1][3 1][5 1][7 1][9 1]]]"}},
        {"phases shown but not chosen",
         {"@@select 1120 owl.lgw", "@@set 122 1", "@@select 110 1", "@@show 124", "@@press 107",
          "show chooser \"setshape"},
         {"[control 124] ", "[setshape \"owl]"}},
        {"a file that is no image",
         {"@@select 1120 bad.lgw", "@@set 123 1", "@@press 107", "show chooser \"setshape"},
         {"[setshape \"bad]"}},
        {"insert", {"@@select 1120 owl.lgw", "@@press 113", "show chooser \"setshape"}, {"[setshape \"owl]"}},
        {"cancel", {"@@press 2", "show chooser \"setshape"}, {"[]"}},
        {"from the chooser menu",
         {"@@text setshape", "@@popup 173", "@@select 1120 owl.lgw", "@@show 107", "@@press 113", "@@key Alt+F9", "",
          "print 7"},
         {"[control 107] disabled", "setshape \"owl ", "7"}},
    };
    for (const TChooserCase& c : cases)
        ExpectChooser(c);
}

// A name that holds emptyimage and a buried name stay out of the list, and the loadimage form
// hides the list even when a name would qualify.
TEST(ImageChooser, NamesWhoseValueIsAnImage)
{
    // Files and names exclude each other: the later selection wins, and 1221 changes between File:
    // and Name:. A phase of a name comes out as item [2 1] :kite, not through loadimage. The name
    // with a blank must stay one word: setshape and the name make 2 items, and 0 0 0 st, the name
    // and tell make 6.
    const TChooserCase cases[] = {
        {"a name",
         {"make \"kite loadimage \"owl [1 2]", "@@select 1220 kite", "@@show 1221", "@@show 1222", "@@press 107",
          "show chooser \"setshape"},
         {"[control 1221] Name:", "[control 1222] :kite", "[setshape :kite]"}},
        {"phase 2 of a name",
         {"make \"kite loadimage \"owl [1 2]", "@@select 1220 kite", "@@set 123 1", "@@select 110 1", "@@press 107",
          "show chooser \"setshape"},
         {"[setshape item [2 1] :kite]"}},
        {"back to the files",
         {"make \"kite loadimage \"owl [1 2]", "@@select 1220 kite", "@@select 1120 owl.lgw", "@@show 1221",
          "@@press 107", "show chooser \"setshape"},
         {"[control 1221] File:", "[setshape \"owl]"}},
        {"the first name starts chosen without files",
         {"make \"kite loadimage \"owl [1 2]", "(setpath \"image \"empty)", "@@press 107", "show chooser \"setshape"},
         {"[setshape :kite]"}},
        {"a name with a blank stays one word",
         {"make \"my\\ kite loadimage \"owl [1 2]", "@@select 1220 my kite", "@@press 107",
          "show count chooser \"setshape", "@@press 206", "@@select 1220 my kite", "@@press 107", "@@press 107",
          "show count last (chooser \"maketurtle \"ant)"},
         {"2", "6"}},
        {"no names without an image",
         {"make \"kite emptyimage", "@@show 1220", "@@select 1120 owl.lgw", "@@press 107", "show chooser \"setshape"},
         {"[control 1220] hidden", "[setshape \"owl]"}},
        {"buried names only while shown",
         {"make \"kite loadimage \"owl [1 2]", "bury \":kite", "@@show 1220", "@@press 2", "show chooser \"setshape"},
         {"[control 1220] hidden", "[]"}},
        {"loadimage lists no names",
         {"make \"kite loadimage \"owl [1 2]", "@@show 1220", "@@select 1120 owl.lgw", "@@press 107",
          "show chooser \"loadimage"},
         {"[control 1220] hidden", "[loadimage \"owl []]"}},
        {"loadimage with phases",
         {"@@select 1120 owl.lgw", "@@set 123 1", "@@select 110 0 1", "@@press 107", "show chooser \"loadimage"},
         {"[loadimage \"owl [1 2]]"}},
    };
    for (const TChooserCase& c : cases)
        ExpectChooser(c);
}

TEST(ImageChooser, FoldersAndNothingChosen)
{
    // Without a choice 107 beeps and leaves the dialog open, so the first case must press 2 to go
    // on. Changing the folder clears the choice, hence the beep before robin is selected. The
    // result names the file from the image folder, "birds\robin, and the next chooser starts in
    // that folder again with bad, its first file. With autopath 1 the image folder itself moves,
    // so both results are "robin.
    const TChooserCase cases[] = {
        {"nothing chosen beeps",
         {"@@press 107", "@@press 2", "show (chooser \"loadimage \"empty)"},
         {"[beep]", "[dialog stays open]", "[]"}},
        {"a folder change empties the choice",
         {"@@press 112", "@@dblclick 1121 birds", "@@show 1222", "@@press 107", "@@select 1120 robin.lgw",
          "@@press 107", "show chooser \"setshape", "@@press 107", "show chooser \"setshape"},
         {"[control 1222] ", "[beep]", "[dialog stays open]", "[setshape \"birds\\robin]", "[setshape \"bad]"}},
        {"autopath moves the image folder",
         {"setlogo [autopath 1]", "@@press 112", "@@dblclick 1121 birds", "@@select 1120 robin.lgw", "@@press 107",
          "show chooser \"setshape", "@@press 107", "show chooser \"setshape"},
         {"[setshape \"robin]", "[setshape \"robin]"}},
    };
    for (const TChooserCase& c : cases)
        ExpectChooser(c);
}

TEST(ImageChooser, TheCursorTrial)
{
    // A trial takes two phases: the first two of the image or of the chosen ones, or the same one
    // twice if there is just one. Positions 1 4 6 are phases 2, 5 and 7, so the trial is 2 5.
    // Trying does not narrow the result: after the trial of 1 2 the chooser still gives the whole
    // "owl.
    const TChooserCase cases[] = {
        {"phases 1 and 2",
         {"@@show 125", "@@select 1120 owl.lgw", "@@set 125 1", "@@show 125", "@@press 107",
          "show chooser \"setmousecursor"},
         {"[control 125] &Try as mouse cursor", "[cursor trial 1 2]", "[control 125] &Try as mouse cursor",
          "[setmousecursor \"owl]"}},
        {"one chosen phase",
         {"@@select 1120 owl.lgw", "@@set 123 1", "@@select 110 2", "@@set 125 1", "@@press 2",
          "show chooser \"setmousecursor"},
         {"[cursor trial 3 3]", "[]"}},
        {"two chosen phases",
         {"@@select 1120 many.lgw", "@@set 123 1", "@@select 110 1 4 6", "@@set 125 1", "@@press 2",
          "show chooser \"setmousecursor"},
         {"[cursor trial 2 5]", "[]"}},
        {"a name of one phase",
         {"make \"one loadimage \"owl [1 1]", "@@select 1220 one", "@@set 125 1", "@@press 2",
          "show chooser \"setmousecursor"},
         {"[cursor trial 1 1]", "[]"}},
        {"none outside the cursor form",
         {"@@show 125", "@@press 2", "show chooser \"setshape"},
         {"[control 125] hidden", "[]"}},
    };
    for (const TChooserCase& c : cases)
        ExpectChooser(c);
}

TEST(ImageChooser, TheTurtleMakersShape)
{
    // 206 opens the image chooser on top of the turtle maker, so 107 is pressed twice: first for
    // the shape, then for the turtle. A file or a name goes into the option list as one word;
    // chosen phases are put into the buried name intern.shape instead, and that name is passed. It
    // holds 1 phase while kite keeps its 2. Cancelling the inner dialog leaves the maker open, and
    // the turtle gets no shape option.
    const TChooserCase cases[] = {
        {"a file",
         {"@@press 206", "@@show 113", "@@select 1120 owl.lgw", "@@press 107", "@@press 107",
          "show (chooser \"maketurtle \"ant)"},
         {"[control 113] hidden", "[maketurtle \"ant [0 0 0 st \"owl tell]]"}},
        {"chosen phases",
         {"@@press 206", "@@select 1120 owl.lgw", "@@set 123 1", "@@select 110 1", "@@press 107", "@@press 107",
          "show (chooser \"maketurtle \"ant)", "show buried", "show count :intern.shape", "show names"},
         {"[maketurtle \"ant [0 0 0 st :intern.shape tell]]", "[:intern.shape]", "1", "[]"}},
        {"a name",
         {"make \"kite loadimage \"owl [1 2]", "@@press 206", "@@select 1220 kite", "@@press 107", "@@press 107",
          "show (chooser \"maketurtle \"ant)"},
         {"[maketurtle \"ant [0 0 0 st :kite tell]]"}},
        {"phases of a name",
         {"make \"kite loadimage \"owl [1 2]", "@@press 206", "@@select 1220 kite", "@@set 123 1", "@@select 110 0",
          "@@press 107", "@@press 107", "show (chooser \"maketurtle \"ant)", "show count :intern.shape",
          "show count :kite"},
         {"[maketurtle \"ant [0 0 0 st :intern.shape tell]]", "1", "2"}},
        {"cancelled",
         {"@@press 206", "@@press 2", "@@press 107", "show (chooser \"maketurtle \"ant)"},
         {"[maketurtle \"ant [0 0 0 st tell]]"}},
    };
    for (const TChooserCase& c : cases)
        ExpectChooser(c);
}

}  // namespace

}  // namespace kestrando

namespace kestrando {

TEST(PhaseChooser, TheToldTurtlesPhases)
{
    // The list counts from 0, so phase 3 shows as position 2 and position 4 gives setframe 5. A
    // double click chooses and closes in one step, so no 107 follows it; position 0 gives setframe
    // 1.
    const TSessionResult result = RunSession({
        "setframemode \"true",
        "setframe 3",
        "@@show 110",
        "@@press 107",
        "show chooser \"setframe",
        "@@select 110 4",
        "@@press 107",
        "show chooser \"setframe",
        "@@dblclick 110 0",
        "show chooser \"setframe",
        "@@press 2",
        "show chooser \"setframe",
        "show (chooser \"setframe 2)",
        "tell []",
        "show chooser \"setframe",
    });
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_TRUE(ContainsInOrder(result.Lines(),
                                {"[control 110] 2", "[setframe 3]", "[setframe 5]", "[setframe 1]", "[]", "[]"}))
        << result.Transcript;
}

}  // namespace kestrando

/*
 * Plays sessions against the button panel: ExpectLines sends typed lines and @@ steps to
 * RunSession and looks for the expected lines, in order, in the transcript. A button is a list of
 * caption or picture, instruction and place, and the tests follow it through setbuttons and
 * buttons, mouse clicks, the properties dialog and picture files. Buttons and variables live on
 * from line to line within a session, so the order of the typed lines matters. Steps that fill or
 * close a dialog stand before the click that opens it. Tests that work with picture files pass
 * ImageFolder as options.
 */
#include "e2e_harness.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace kestrando {

namespace {

void ExpectLines(const std::vector<std::string>& typed, const std::vector<std::string>& expected,
                 const TSessionOptions& options = {})
{
    const TSessionResult result = RunSession(typed, options);
    EXPECT_FALSE(result.TimedOut);
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_TRUE(ContainsInOrder(result.Lines(), expected)) << result.Transcript;
}

TSessionOptions ImageFolder()
{
    TSessionOptions options;
    // The empty file is there to bring the images folder into being, where the saved .lgw pictures
    // go.
    options.Files = {{"images/.keep", ""}};
    return options;
}

}  // namespace

TEST(ButtonPanelSession, ButtonsReadsBackEveryListForm)
{
    // The form with a number sets one button: number 3 on an empty panel leaves 1 and 2 as empty
    // lists. The place [5] gives x alone; butlast twice cuts the four numbers down to x and y, and
    // the y left out reads back as -1. A button that does not exist reads as [].
    ExpectLines({"setbuttons [[Up [fd 20]] [Turn [rt 45]]] show buttons", "(setbuttons) show buttons",
                 "(setbuttons [Go [fd 5]] 3) show buttons", "setbuttons [[Back [bk 5] [10 20 60 24]]] show buttons",
                 "setbuttons [[Go [fd 10] [0 0 0 0]]] show buttons", "setbuttons [[Go on] [] [Two]] show buttons",
                 "setbuttons [[[a b] [] [5]]] show butlast butlast last (buttons 1)", "show (buttons 7)"},
                {"[[[Up][fd 20]][[Turn][rt 45]]]", "[]", "[[][][[Go][fd 5]]]", "[[[Back][bk 5][10 20 60 24]]]",
                 "[[[Go][fd 10][0 0 0 0]]]", "[[Go on][][Two]]", "[5 -1]", "[]"});
}

TEST(ButtonPanelSession, AClickTypesTheCommandOrInsertsItAfterAHash)
{
    // A plain instruction is typed and run. After a # it is merely inserted, so the empty line
    // that follows is the Return that runs rt 30. A button without an instruction types its
    // caption.
    ExpectLines({"setbuttons [[Up [fd 20]] [Ins [#rt 30]] [Hello]]", "showbuttons", "@@button 1 left", "show pos",
                 "@@button 2 left", "", "show heading", "@@button 3 left", "hidebuttons", "@@button 1 left",
                 "show pos"},
                {"? fd 20", "[0 20]", "? rt 30", "30", "? Hello", "[button 1 unavailable]", "[0 20]"});
}

TEST(ButtonPanelSession, BadDescriptionsAreErrorsAndKeepTheButtonsBefore)
{
    // setbuttons works from left to right and stops at the first bad entry: with [[A] [B] 5] both
    // A and B are already set. A caption of 31 letters and a place of five numbers are refused,
    // and button numbers run from 1 to 30. Number errors end with the lower limit, the upper limit
    // and the refused value, as in [1 30 31].
    ExpectLines({"catch \"error [setbuttons [Up [fd 20]]] show error",
                 "catch \"error [setbuttons [[abcdefghijabcdefghijabcdefghijk] [a]]] show first butfirst error",
                 "catch \"error [setbuttons [[a [] [1 2 3 4 5]]]] show last error",
                 "catch \"error [show (buttons 0)] show last error", "catch \"error [(buttons 31)] show last error",
                 "make \"n 5 catch \"error [setbuttons [[:n [fd 1]]]] show first butfirst error",
                 "catch \"error [setbuttons [[A] [B] 5]] show buttons", "(setbuttons 1 2 3)", "setbuttons \"x",
                 "catch \"error [setbuttons [[a [fd 1] [1 2 x]]]] show last error"},
                {"[2 [setbuttons does not like Up [fd 20] as input][] 0 setbuttons [Up [fd 20]]]",
                 "[setbuttons does not like abcdefghijabcdefghijabcdefghijk as input]", "[[a [][1 2 3 4 5]]]",
                 "[1 30 0]", "[1 30 31]", "[setbuttons does not like :n as input]", "[[A][B]]",
                 "Error: Too many inputs to setbuttons", "Error: setbuttons does not like x as input",
                 "[-32767 32767 x]"});
}

TEST(ButtonPanelSession, ButtonsGivesWhatSetbuttonsTakes)
{
    // A bare "Hi or :y at the start of a button would mean a picture, so such captions come back
    // inside a list of their own and can be set again.
    ExpectLines({"setbuttons [[[\"Hi]] [Go on] [[x :y] [fd 1]]] setbuttons buttons show buttons"},
                {"[[[\"Hi]][Go on][[x :y][fd 1]]]"});
}

TEST(ButtonPanelSession, F10ShowsAndHidesThePanel)
{
    ExpectLines({"setbuttons [[Up [fd 20]]]", "@@key F10", "@@button 1 left", "show pos", "@@key F10",
                 "@@button 1 left", "print 1"},
                {"? fd 20", "[0 20]", "[button 1 unavailable]", "1"});
}

TEST(ButtonPanelSession, TheRightButtonEditsAButtonInItsPropertiesDialog)
{
    // Closing with OK alone adds no place to the button. Only after 116 does the place read back,
    // as four zeros.
    ExpectLines({"setbuttons [[Up [fd 20]]] showbuttons", "@@show 101", "@@set 101 Walk", "@@button 1 right",
                 "show buttons", "@@press 116", "@@press 1", "@@button 1 right", "show buttons"},
                {"[dialog Button 1] The button's caption, instruction and place: &Caption: &Instruction: &X: &Y: "
                 "Width: Height:",
                 "[control 101] Up", "[[[Walk][fd 20]]]", "[[[Walk][fd 20][0 0 0 0]]]"});
}

TEST(ButtonPanelSession, ThePropertiesDialogKeepsALongInstructionAndRefusesBadFields)
{
    // The instruction has 64 characters and must come back uncut. A field that is no number beeps
    // and holds the dialog open until 106 gets its 5. With rightclicks 0 the last click opens no
    // dialog, so print still runs.
    const std::string command = "fd 1 fd 2 fd 3 fd 4 fd 5 fd 6 fd 7 fd 8 fd 9 fd 10 fd 11 fd 12 f";
    ExpectLines({"setbuttons [[Up [" + command + "]]] showbuttons", "@@button 1 right", "show buttons", "@@set 106 x",
                 "@@press 1", "@@set 106 5", "@@press 131", "@@show 108", "@@press 1", "@@button 1 right",
                 "show butlast butlast last first buttons", "@@set 110 400",
                 "@@type 101 iiiiiiiiiiiiiiiiiiiiiiiiiiiiiii", "@@show 101", "@@press 2", "@@button 1 right",
                 "setlogo [rightclicks 0]", "@@button 1 right", "print \"end"},
                {"[[[Up][" + command + "]]]", "[beep]", "[dialog stays open]", "[control 108] -1", "[5 -1]", "[beep]",
                 "[control 101] iiiiiiiiiiiiiiiiiiiiiiiiiiiiii", "end"});
}

TEST(ButtonPanelSession, ShiftAndTheRightButtonDragAButton)
{
    // The drag adds its distance to x and y and keeps the size: 10 + 15 = 25 and 20 + 8 = 28. With
    // rightclicks 0 the second drag changes nothing.
    ExpectLines({"setbuttons [[Back [bk 5] [10 20 60 24]]] showbuttons", "@@drag 1 15 8", "show buttons",
                 "setlogo [rightclicks 0]", "@@drag 1 5 5", "show buttons"},
                {"[[[Back][bk 5][25 28 60 24]]]", "[[[Back][bk 5][25 28 60 24]]]"});
}

TEST(ButtonPanelSession, PictureButtonsComeFromFilesVariablesAndImages)
{
    // getimage counts outwards from the middle, so [1 1 1 1] is 1 + 1 + 1 = 3 pixels each way.
    // Without a place, the button reads back as -1 -1 and its picture's size, 3 3; a given size
    // such as 40 30 stays. "owl names a file, :kite a variable, and an image can stand in the list
    // itself.
    ExpectLines({"setgs [640 480] cs saveimage \"owl (image getimage [1 1 1 1] getimage [2 2 2 2] getimage [0 0 3 0])",
                 "setbuttons [[\"owl [fd 10]]] show buttons show imagesize first first buttons",
                 "setbuttons buttons show count first first buttons", "showbuttons", "@@button 1 left", "show pos",
                 "make \"kite loadimage \"owl [2 2]",
                 "setbuttons (list [Up] [:kite [] [5 6 40 30]] (list getimage [0 0 0 0]))", "show butlast buttons",
                 "show imagesize first (buttons 3)"},
                {"[[{array 2} [fd 10][-1 -1 3 3]]]", "[3 3]", "2", "? fd 10", "[0 10]",
                 "[[Up][{array 2} [][5 6 40 30]]]", "[1 1]"},
                ImageFolder());
}

TEST(ButtonPanelSession, PicturesThatCannotBeBuiltAreErrors)
{
    // A entered before :nokite fails is kept and Up is gone. An image without pixels is refused,
    // and the message quotes the input as written, the array itself or :e.
    ExpectLines({"setbuttons [[Up [fd 20]]]", "catch \"error [setbuttons [[A] [:nokite]]] show first butfirst error",
                 "show buttons", "catch \"error [setbuttons (list (list emptyimage))] show first butfirst error",
                 "catch \"error [setbuttons [[\"ghost]]] show first butfirst error",
                 "make \"e emptyimage catch \"error [setbuttons [[:e]]] show first butfirst error",
                 "catch \"error [setbuttons [[\"]]] show first butfirst error"},
                {"[nokite has no value]", "[[A]]", "[setbuttons does not like {array 0} as input]",
                 "[setbuttons cannot use the file ghost.lgw]", "[setbuttons does not like :e as input]",
                 "[setbuttons does not like \" as input]"},
                ImageFolder());
}

// The phase list counts from 0, so 1 and 3 choose the pictures 2 and 4 pixels wide; the button
// takes its size, 2 1, from the first. In the second round 119 makes two faces of equal size, 9
// pixels larger each way: 11 10. In the third 113 goes back to a caption, and the height 10 stays
// when the width becomes 80. Control 110 is the phase list in one dialog and the width in the
// other.
TEST(ButtonPanelSession, ThePropertiesDialogTakesAPictureFromAFileAndMakesFaces)
{
    // Phase k of owl is k pixels wide, so sizes tell the phases apart.
    ExpectLines({"setgs [640 480] cs saveimage \"owl (image getimage [0 0 0 0] getimage [0 0 1 0] getimage [0 0 2 0] "
                 "getimage [0 0 3 0])",
                 "setbuttons [[Up [fd 20]]] showbuttons",
                 "@@press 114",
                 "@@press 115",
                 "@@select 1120 owl.lgw",
                 "@@set 123 1",
                 "@@select 110 1 3",
                 "@@press 107",
                 "@@press 1",
                 "@@button 1 right",
                 "show buttons show imagesize item 2 first first buttons",
                 "@@press 115",
                 "@@press 2",
                 "@@press 119",
                 "@@press 1",
                 "@@button 1 right",
                 "show buttons show imagesize item 2 first first buttons",
                 "@@press 113",
                 "@@set 110 80",
                 "@@set 101 Down",
                 "@@press 1",
                 "@@button 1 right",
                 "show buttons"},
                {"[[{array 2} [fd 20][-1 -1 2 1]]]", "[4 1]", "[[{array 2} [fd 20][-1 -1 11 10]]]", "[11 10]",
                 "[[[Down][fd 20][-1 -1 80 10]]]"},
                ImageFolder());
}

TEST(ButtonPanelSession, ThePictureIsEditedInTheMemoryWindow)
{
    // The picture program replaces the picture with images/big.lgw and reports it saved.
    QTemporaryDir dir;
    const QString program = dir.filePath(QStringLiteral("picture.sh"));
    QFile script(program);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // The script gets the picture's file as $1 and overwrites it before it reports. The read after
    // each message waits for the program's answer, which keeps the exchange in step.
    script.write("#!/bin/sh\ncp \"$KESTRANDO_HOME/images/big.lgw\" \"$1\"\necho \"INITIATE MIRAV $2\"\nread ack\n"
                 "echo \"POKE 17185\"\nread reply\necho TERMINATE\nread bye\n");
    // The close writes the buffered text out; besides, Linux refuses to run a file that is still
    // open for writing.
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString settings = dir.filePath(QStringLiteral("win.ini"));
    QFile ini(settings);
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[kestrando]\nPictureEditor=" + program.toUtf8() + "\n");
    ini.close();
    TSessionOptions options = ImageFolder();
    options.Environment = {{"KESTRANDO_INTL", settings.toStdString()}};
    // The saved picture is 0 + 4 + 1 = 5 pixels wide and 0 + 2 + 1 = 3 high, and that size on the
    // button proves that the script's copy was taken. The variable intern.edit must be gone
    // afterwards.
    ExpectLines({"setgs [640 480] cs saveimage \"big getimage [0 0 4 2]", "setbuttons [[Up [fd 20]]] showbuttons",
                 "@@press 114", "@@press 118", "@@press 1", "@@button 1 right",
                 "show buttons show imagesize :intern.shape show name? \"intern.edit"},
                {"[[{array 1} [fd 20][-1 -1 5 3]]]", "[5 3]", "false"}, options);
}

TEST(ButtonPanelSession, SetbuttonssizeMovesAndSizesThePanel)
{
    // A size set by hand holds while 16 buttons arrive, so the width is still 300. The empty list
    // returns to the automatic size, which is 2 + 2 times the starting width for these buttons and
    // the starting size again once they are cleared.
    ExpectLines({"make \"start buttonssize show count :start", "setbuttonssize [10 20 300 100 []] show buttonssize",
                 "setbuttons (list [A] [B] [C] [D] [E] [F] [G] [H] [I] [J] [K] [L] [M] [N] [O] [P])",
                 "show item 3 buttonssize", "setbuttonssize [] show item 3 buttonssize = 2 + 2 * item 3 :start",
                 "(setbuttons) show buttonssize = :start",
                 "setbuttonssize [-500 40000 100 60 [Tools]] show buttonssize"},
                {"4", "[10 20 300 100 []]", "300", "true", "true"});
}

TEST(ButtonPanelSession, ThePanelWorksOnAfterAnEditorHeldIt)
{
    // F12 has to close the editor before the click, which then runs its command on the command
    // line as usual.
    ExpectLines({"setbuttons [[Up [fd 20]]] showbuttons", "edit \"tri", "@@text repeat 3 [fd 40 rt 120]", "@@key F12",
                 "@@button 1 left", "show pos"},
                {"? fd 20", "[0 20]"});
}

TEST(ButtonPanelSession, ErallClearsThePanel)
{
    ExpectLines({"setbuttons [[Up [fd 20]]] showbuttons", "erall show buttons", "@@button 1 left", "print 1"},
                {"[]", "[button 1 unavailable]", "1"});
}

}  // namespace kestrando

/*
 * Checks the item editor from outside: each test gives a list of lines to a whole Kestrando
 * session and compares the transcript it leaves. A line is either Logo typed at the prompt or an
 * @@ command that sends keys, text or a button press to a window. The word given to edit picks the
 * kind of item: "tri a procedure, ":v a variable, ""pet a property list. The picture test calls
 * RunSession itself, because it needs its own environment and a script that plays the picture
 * program.
 */
#include "e2e_harness.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace kestrando {

namespace {

// The checks here are EXPECTs, so a failed session is still returned and the caller can print its
// transcript.
TSessionResult Session(const std::vector<std::string>& typed, bool answerDialogs = true)
{
    TSessionOptions options;
    options.AnswerDialogs = answerDialogs;
    const TSessionResult result = RunSession(typed, options);
    EXPECT_FALSE(result.TimedOut);
    EXPECT_EQ(result.ExitCode, 0);
    return result;
}

void ExpectLines(const std::vector<std::string>& typed, const std::vector<std::string>& expected)
{
    const TSessionResult result = Session(typed);
    EXPECT_TRUE(ContainsInOrder(result.Lines(), expected)) << result.Transcript;
}

}  // namespace

// Ctrl+Home followed by Shift+Ctrl+End selects the whole text, so the typed lines replace the old
// definition. The 3 at the end shows that p no longer prints 1.
TEST(ItemEditor, TheMemoryWindowEditsTheSelectedItem)
{
    ExpectLines({"define \"p [[] [print 1]]", "@@key F4", "@@key F11", "@@key Ctrl+Home", "@@key Shift+Ctrl+End",
                 "@@text to p", "@@key Return", "@@text print 3", "@@key F12", "@@key F4", "p"},
                {"? p", "3"});
}

// Just the body is typed, yet po shows the TO line and end around it. Three turns of 120 make 360,
// so the heading is back at 0.
TEST(ItemEditor, ANewProcedureIsTypedAndAccepted)
{
    ExpectLines({"edit \"tri", "@@text repeat 3 [fd 40 rt 120]", "@@key F12", "po \"tri", "tri show heading"},
                {"to tri", " repeat 3 [fd 40 rt 120]", "end", "? tri show heading", "0"});
}

// n is 4 when the editor opens and 21 when F12 closes it. The answer 42 is 21 * 2; had the
// procedure run on without waiting, it would print 8.
TEST(ItemEditor, EditInAProcedureWaitsForTheEditor)
{
    ExpectLines({"define \"twice [[] [edit \":n] [print :n * 2]]", "make \"n 4", "twice", "@@key Ctrl+End",
                 "@@key Shift+Ctrl+Home", "@@text 21", "@@key F12", "print \"done"},
                {"? twice", "42", "? print \"done", "done"});
}

TEST(ItemEditor, AWrappedListReadsBackWhole)
{
    ExpectLines({"make \"v []", "repeat 30 [make \"v lput repcount :v]", "edit \":v", "@@key F12", "show count :v"},
                {"? show count :v", "30"});
}

TEST(ItemEditor, APropertyListGetsAPairOrIsRefused)
{
    ExpectLines({"pprop \"pet \"legs 4", "edit \"\"pet", "@@key Ctrl+End", "@@key Return", "@@text tail 1", "@@key F12",
                 "show plist \"pet"},
                {"? show plist \"pet", "[legs 4 tail 1]"});
    // The word ears has no value beside it, so the text makes no whole pair. The editor refuses it
    // and the list keeps [legs 4].
    const TSessionResult refused =
        Session({"pprop \"pet \"legs 4", "edit \"\"pet", "@@key Ctrl+End", "@@key Return", "@@text ears", "@@key F12",
                 "@@key Escape", "@@press 7", "show plist \"pet"});
    EXPECT_TRUE(ContainsInOrder(refused.Lines(), {"? show plist \"pet", "[legs 4]"})) << refused.Transcript;
    EXPECT_NE(refused.Transcript.find("Not enough inputs to pprop"), std::string::npos) << refused.Transcript;
}

TEST(ItemEditor, ANewPropertyListStartsEmpty)
{
    ExpectLines({"edit \"\"newp", "@@text a 1 b 2", "@@key F12", "show plist \"newp"},
                {"? show plist \"newp", "[a 1 b 2]"});
}

TEST(ItemEditor, ATextWithoutToIsRefusedAndTheEditorStays)
{
    const TSessionResult result =
        Session({"define \"keep [[] [print 8]]", "edit \"keep", "@@key Ctrl+Home", "@@key Shift+Ctrl+End",
                 "@@text print 9", "@@key F12", "@@press 7", "@@key Escape", "keep"});
    EXPECT_TRUE(ContainsInOrder(
        result.Lines(), {"[dialog Procedure not stored] The text does not begin with a TO line", "? keep", "8"}))
        << result.Transcript;
}

TEST(ItemEditor, EscapeOnAnUnchangedTextAsksNothing)
{
    const TSessionResult result = Session({"define \"same [[] [print 5]]", "edit \"same", "@@key Escape", "same"});
    EXPECT_TRUE(ContainsInOrder(result.Lines(), {"? same", "5"})) << result.Transcript;
    EXPECT_EQ(result.Transcript.find("[dialog "), std::string::npos) << result.Transcript;
}

// w starts as one letter and doubles eight times, which makes 256 letters in a single word of the
// procedure. The refusal is an ordinary error, so the next line still runs.
TEST(ItemEditor, ValuesThatCannotBeEditedAreRefused)
{
    ExpectLines({"make \"w \"x", "repeat 8 [make \"w word :w :w]", "define \"long (list [] (list \"print :w))",
                 "edit \"long", "print \"after"},
                {"? edit \"long", "Error: long cannot be edited", "? print \"after", "after"});
}

TEST(ItemEditor, APictureIsEditedByThePictureProgram)
{
    // The program links, reports the saved picture, notes our answer and where the picture was,
    // and ends the conversation; edit in a procedure waits until then.
    QTemporaryDir dir;
    const QString program = dir.filePath(QStringLiteral("picture.sh"));
    const QString notes = dir.filePath(QStringLiteral("notes.txt"));
    QFile script(program);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // The notes file gets the reply first, with >, and the picture's path second, with >>. The
    // checks below read the two lines in that order.
    script.write("#!/bin/sh\necho \"INITIATE MIRAV $2\"\nread ack\necho \"POKE 17185\"\nread reply\n"
                 "echo \"$reply\" > \"" +
                 notes.toUtf8() + "\"\necho \"$1\" >> \"" + notes.toUtf8() + "\"\necho TERMINATE\nread bye\n");
    script.close();
    // The script must be closed and executable before the session starts it as a program.
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString settings = dir.filePath(QStringLiteral("win.ini"));
    QFile ini(settings);
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[kestrando]\nPictureEditor=" + program.toUtf8() + "\n");
    ini.close();
    TSessionOptions options;
    options.Environment = {{"KESTRANDO_INTL", settings.toStdString()}};
    const TSessionResult result =
        RunSession({"fd 20 rt 90 fd 20", "make \"pic getimage [-20 -20 20 20]",
                    "define \"editpicture [[] [edit \":pic]]", "editpicture", "show count :pic"},
                   options);
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_TRUE(ContainsInOrder(result.Lines(), {"? show count :pic", "1"})) << result.Transcript;
    QFile noted(notes);
    ASSERT_TRUE(noted.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = noted.readAll().split('\n');
    // An ASSERT, because lines[1] is read below and must exist.
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines[0], "ACK 8000 17185");
    EXPECT_FALSE(QFile::exists(QString::fromUtf8(lines[1]))) << "the picture file goes with the editor";
}

// No PictureEditor setting is given here, in contrast to the test above, so edit has no program to
// start.
TEST(ItemEditor, WithoutAPictureProgramAPictureCannotBeEdited)
{
    ExpectLines({"make \"pic emptyimage", "edit \":pic", "print \"after"},
                {"? edit \":pic", "Error: edit cannot go on", "? print \"after", "after"});
}

}  // namespace kestrando

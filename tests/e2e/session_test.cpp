/*
 * Runs whole sessions of the interpreter: typed lines go in through RunSession, and the transcript
 * and exit code that come back are checked. Most tests put their lines and the wanted output in a
 * TSessionCase and hand it to ExpectSession; the others read the result directly, because they
 * need exact positions, the very end of the transcript or the absence of a line. The last test
 * also starts the program through QProcess, since one copy must still be running while RunSession
 * starts more.
 */
#include "e2e_harness.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <chrono>

namespace kestrando {

namespace {

// The expected lines may leave gaps, so the banner and uninteresting echoes need not be listed. An
// entry starting with "? " or "> " is a typed line echoed after its prompt; it ties a short output
// such as "1" to the line that printed it.
struct TSessionCase {
    const char* name;
    std::vector<std::string> typed;
    std::vector<std::string> expected;  // lines of the transcript, in order
};

std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const auto& line : lines)
        text += line + "\n";
    return text;
}

// The checks are EXPECT, not ASSERT, so a wrong exit code still lets the transcript be compared
// and printed, and the remaining cases of a table still run.
void ExpectSession(const TSessionCase& c, const TSessionOptions& options = {})
{
    const TSessionResult result = RunSession(c.typed, options);
    EXPECT_FALSE(result.TimedOut) << c.name;
    EXPECT_EQ(result.ExitCode, 0) << c.name;
    EXPECT_TRUE(ContainsInOrder(result.Lines(), c.expected)) << c.name << "\nwanted:\n"
                                                             << Joined(c.expected) << "got:\n"
                                                             << result.Transcript;
}

}  // namespace

TEST(Session, StartsWithTheBannerAndThePrompt)
{
    const TSessionResult result = RunSession({"print 1"});
    ASSERT_EQ(result.ExitCode, 0);
    const auto lines = result.Lines();
    // The fixed indexes below would read past the end of a shorter transcript, so this check has
    // to stop the test.
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "Kestrando für Windows    Version 1.1");
    EXPECT_EQ(lines[1], "Willkommen bei Kestrando!");
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[3], "? print 1");
}

TEST(Session, TypedLines)
{
    // Some results worth working out: repeat 2.9 runs twice; div rounds down, so div -7 2 is -4
    // and mod -7 2 is 1, as -4 * 2 + 1 = -7; item [[1 2] [4 1]] takes two letters from the first
    // and one from the fourth, "ab" and "d"; generate starts at 1, adds 4 and stops before 13,
    // which is not below 10. In the files case three items are written but two are read, so eof?
    // is still false. After tell [] no turtle takes fd 10, so the position stays [50 100].
    const TSessionCase cases[] = {
        {"reader",
         {"show [3-4 a+b a<=b a=<b]", "show \"\\65.5", "show [a [b", "show [[a] [b]]"},
         {"[3 - 4 a + b a <= b a = < b]", "A5", "[a [b]]", "[[a][b]]"}},
        {"print forms", {"print [a [b c] d]", "print 1/3", "show 1/8"}, {"a [b c] d", "0.33", "0.13"}},
        {"precedence",
         {"print 2 + 3 * 4", "print 10 - 2 - 3", "print - 3 + 5", "print 3 < 4", "print (sum 1 2 3)"},
         {"14", "5", "2", "true", "6"}},
        {"left-over value",
         {"print sum 1 2 3", "print 4"},
         {"3", "Error: You don't say what to do with 3", "? print 4", "4"}},
        {"loops", {"repeat 2.9 [print repcount]", "for \"i [3 1] [print :i]"}, {"1", "2", "3", "2", "1"}},
        {"procedures",
         {"to sq :x", "output :x * :x", "end", "print sq 7", "end", "print 1"},
         {"? to sq :x", "> output :x * :x", "> end", "sq defined", "? print sq 7", "49", "? end",
          "Error: end cannot be used here", "? print 1", "1"}},
        {"throw without a catch keeps the inputs",
         {"to r :v", "catch \"error [throw \"nosuch]", "print :v", "end", "r 5"},
         {"r defined", "? r 5", "5"}},
        {"floating-point faults",
         {"print exp 100000", "print exp 100000", "print exp 1"},
         {"Error: exp met a floating-point error", "Error: exp met a floating-point error", "2.72"}},
        {"words and lists",
         {"show item [[1 2] [4 1]] \"abcde", "show replace [2 2] \"abcd \"X", "show (equal? 2 2 3)"},
         {"abd", "aXd", "false"}},
        {"arithmetic",
         {"show (list div -7 2 mod -7 2 mod 7 -2)", "show 6/3", "show 7/2", "show quotient [0 1] [1 0]"},
         {"[-4 1 -1]", "2", "3.5", "90"}},
        {"property lists",
         {"pprop \"x \"color \"red pprop \"x \"size 3 pprop \"x \"color \"blue show plist \"x"},
         {"[color blue size 3]"}},
        {"options", {"setlogo [fkeys 5] show logo \"fkeys", "setlogo [decimal ,] show 3/2"}, {"1", "1,5"}},
        {"templates",
         {"show (map [:%1 + :%2] [1 2] [3 4])", "show generate [:% < 10] [:% + 4] 1", "show filter [] [1 2 3]",
          "show defined? \"internal.proc1"},
         {"[4 6]", "[1 5 9]", "[]", "false"}},
        {"files",
         {"printto \"out print [a b] show [c] type \"d printto []",
          "readfrom \"out print readlist print readlist print eof?"},
         {"a b", "[c]", "false"}},
        {"clipboard",
         {"printto \"clipboard print [print 6 * 7] printto []", "load \"clipboard"},
         {"? load \"clipboard", "42"}},
        {"listing",
         {"to sq :size", "repeat 4 [fd :size rt 90]", "end", "po \"sq"},
         {"? po \"sq", "to sq :size", " repeat 4 [fd :size rt 90]", "end", ""}},
        {"turtles",
         {"fd 100 rt 90 fd 50 show pos", "seth 0 rt 370 show heading", "seth -90 show heading", "tell []", "fd 10",
          "tell [0]", "show pos"},
         {"[50 100]", "10", "270", "? show pos", "[50 100]"}},
        {"second language",
         {"setlogo [version 1]", "vorwärts 10 show pos", "show er [a b]", "setlogo [version 0]",
          "show primitive? \"vorwärts"},
         {"[0 10]", "a", "false"}},
        {"erall",
         {"make \"a 1", "erall", "print :a"},
         {"Willkommen bei Kestrando!", "? print :a", "Error: a has no value"}},
    };
    for (const TSessionCase& c : cases)
        ExpectSession(c);
}

// Names and numbers of a list that has run before are read again after each change that could
// change what they mean.
TEST(Session, ListsReadAgainAfterChanges)
{
    // The change comes either inside the running list or between two runs of it. In the
    // redefinition case the first pass prints 1 and then redefines f, so the second pass of the
    // same list prints 2. In the decimal case "1,5 + 1" gives 2,5 while the comma is the
    // separator; once the point is back, 1,5 is an unknown name again. The repeated "? run :l"
    // entries keep the outputs of the separate runs apart.
    const TSessionCase cases[] = {
        {"redefinition",
         {"to f", "output 1", "end", "repeat 2 [print f define \"f [[] [output 2]]]"},
         {"? repeat 2 [print f define \"f [[] [output 2]]]", "1", "2"}},
        {"erasure",
         {"to g", "print \"g", "end", "repeat 2 [g erase \"g]"},
         {"? repeat 2 [g erase \"g]", "g", "Error: I don't know how to g"}},
        {"defined on the same line", {"define \"h [[] [print \"h]] h"}, {"Error: I don't know how to h"}},
        {"buried",
         {"to b :v", "output :v + 1", "end", "make \"l [print b 7]", "run :l", "bury \"b", "run :l", "unbury \"b",
          "erase \"b", "run :l"},
         {"? run :l", "8", "? bury \"b", "? run :l", "8", "? run :l", "Error: I don't know how to b"}},
        {"second language",
         {"setlogo [version 1]", "make \"l [vorwärts 10 print 3 < 4 if \"wahr [print 1]]", "run :l",
          "setlogo [version 0]", "run :l", "if \"wahr [print 2]", "print 3 < 4"},
         {"? run :l", "wahr", "1", "? setlogo [version 0]", "? run :l", "Error: I don't know how to vorwärts",
          "Error: if needs true or false, not wahr", "? print 3 < 4", "true"}},
        {"case rule",
         {"to sq :x", "output :x * :x", "end", "make \"l [print SQ 3 if \"TRUE [print 1]]", "run :l",
          "setlogo [case 1]", "run [print SQ 3]", "if \"TRUE [print 2]", "if \"true [print 3]", "setlogo [case 0]",
          "run :l"},
         {"? run :l", "9", "1", "? setlogo [case 1]", "Error: I don't know how to SQ",
          "Error: if needs true or false, not TRUE", "3", "? setlogo [case 0]", "? run :l", "9", "1"}},
        {"decimal separator",
         {"make \"m [print 1,5 + 1]", "make \"q [print sum \"2,5 1]", "setlogo [decimal ,]", "run :m", "run :q",
          "setlogo [decimal .]", "run :m", "run :q"},
         {"? run :m", "2,5", "? run :q", "3,5", "? setlogo [decimal .]", "? run :m", "Error: I don't know how to 1,5",
          "? run :q", "Error: sum does not like 2,5 as input"}},
        {"variables",
         {"make \"v 1", "make \"l [print :v]", "run :l", "make \"v 2", "run :l"},
         {"? run :l", "1", "? run :l", "2"}},
    };
    for (const TSessionCase& c : cases)
        ExpectSession(c);
}

TEST(Session, ErrorDialogsAnswerAndThePromptReturns)
{
    // The two spaces in "like  as" are right: the rejected input is the empty list, which prints
    // as nothing.
    ExpectSession({"dialogs",
                   {"setlogo [error 1]", "print first []", "print 2"},
                   {"[dialog Error] first does not like  as input The list is empty.", "? print 2", "2"}});
}

TEST(Session, StartupFileRunsAndItsErrorsAreDropped)
{
    TSessionOptions options;
    // The second line fails on purpose. 42 shows that the line before it ran, and the empty list
    // from show error that the failure left nothing behind.
    options.Files = {{"kestrando.ini", "make \"boot 42\r\nprint nosuch\r\n"}};
    ExpectSession({"start-up file", {"print :boot", "show error"}, {"? print :boot", "42", "? show error", "[]"}},
                  options);
}

TEST(Session, StartupFileNamedOnTheCommandLine)
{
    TSessionOptions options;
    options.Files = {{"other/start.ini", "make \"boot 7\r\n"}};
    // The switch is joined to its value without a space, and the name is given without the .ini
    // that the file has.
    options.Arguments = {"-Iother/start"};
    ExpectSession({"switch I", {"print :boot"}, {"? print :boot", "7"}}, options);
}

TEST(Session, ByeEndsTheProgram)
{
    const TSessionResult result = RunSession({"bye", "print 2"});
    EXPECT_EQ(result.ExitCode, 0);
    // Ending exactly at the echo shows that the second typed line never reached the prompt.
    EXPECT_TRUE(result.Transcript.ends_with("? bye\n")) << result.Transcript;
}

TEST(Session, ASecondCopyIsRefusedUnlessAllowed)
{
    QTemporaryDir runtime;
    // The XDG base directory specification wants the runtime directory open to its owner alone.
    QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QTemporaryDir home;
    const QString script = home.filePath("endless.txt");
    {
        // The inner block closes the file, and so writes it out, before the program is started to
        // read it. The loop in it never ends by itself, which keeps the first copy alive for the
        // rest of the test.
        QFile file(script);
        file.open(QIODevice::WriteOnly);
        file.write("while [\"true] [make \"x 1]\n");
    }
    const QString transcript = home.filePath("transcript.txt");
    QProcess first;
    // setProcessEnvironment replaces the whole environment, so the additions are made to a copy of
    // the current one.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("KESTRANDO_HOME", home.path());
    env.insert("KESTRANDO_SCRIPT", script);
    env.insert("KESTRANDO_TRANSCRIPT", transcript);
    // The later copies are given this same directory; sharing it is what lets them notice the
    // first one.
    env.insert("XDG_RUNTIME_DIR", runtime.path());
    first.setProcessEnvironment(env);
    first.start(KESTRANDO_BINARY, {});
    ASSERT_TRUE(first.waitForStarted());
    // The first copy took its lock before it typed its line; the bound only guards a hang.
    const QDeadlineTimer bound(std::chrono::minutes(2));
    // The echo of the line in the transcript is the sign that the first copy is up and busy. The
    // file is opened anew on each call, and one that does not exist yet counts as not typed.
    const auto typed = [&transcript] {
        QFile file(transcript);
        return file.open(QIODevice::ReadOnly) && file.readAll().contains("? while");
    };
    // waitForFinished serves as a pause of up to 20 ms that also lets QProcess notice an exit;
    // without it state() would not change here, as no event loop runs.
    while (!typed() && first.state() == QProcess::Running && !bound.hasExpired())
        first.waitForFinished(20);
    // The loop can also stop because the process ended or the time ran out, so both conditions are
    // checked again. If one fails, the test returns and the QProcess destructor kills the endless
    // copy.
    ASSERT_TRUE(typed());
    ASSERT_EQ(first.state(), QProcess::Running);

    TSessionOptions options;
    options.Environment = {{"XDG_RUNTIME_DIR", runtime.path().toStdString()}};
    const TSessionResult refused = RunSession({"print 1"}, options);
    // A refused copy exits with 0 as well, so only the dialog and the missing echo tell it from a
    // normal session.
    EXPECT_EQ(refused.ExitCode, 0);
    EXPECT_NE(refused.Transcript.find("[dialog Kestrando]"), std::string::npos) << refused.Transcript;
    EXPECT_EQ(refused.Transcript.find("? print 1"), std::string::npos);

    // The runtime directory stays set in the options and the first copy still runs, so the switch
    // is the only difference from the refused session.
    options.Arguments = {"-M"};
    const TSessionResult allowed = RunSession({"print 1"}, options);
    EXPECT_EQ(allowed.ExitCode, 0);
    EXPECT_TRUE(ContainsInOrder(allowed.Lines(), {"? print 1", "1"})) << allowed.Transcript;

    first.kill();
    // Waiting here makes sure the process is gone before the temporary directories it uses are
    // removed at the end of the test.
    first.waitForFinished();
}

}  // namespace kestrando

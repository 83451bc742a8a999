/*
 * Runs typed Logo lines through whole sessions to check the words that deal with the system around
 * the program: clock, bit arithmetic, window records, clipboard and started programs. ExpectLines
 * runs one session and looks for the expected lines in order, so prompts and other output may
 * stand between them. Tests that depend on the time take their options from AtFrozenClock, which
 * makes the answers the same on any day.
 */
#include "e2e_harness.h"

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

namespace kestrando {

namespace {

constexpr const char* FrozenClock = "2023-07-14T09:05:03.40";

void ExpectLines(const std::vector<std::string>& typed, const std::vector<std::string>& expected,
                 const TSessionOptions& options)
{
    const TSessionResult result = RunSession(typed, options);
    EXPECT_FALSE(result.TimedOut);
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_TRUE(ContainsInOrder(result.Lines(), expected)) << result.Transcript;
}

// A path as Logo text, every character but letters, digits and periods escaped.
std::string Escaped(const std::string& path)
{
    std::string text;
    for (const char c : path) {
        // isalnum is undefined for negative values other than EOF, hence the cast. As an example,
        // /tmp/a-1 becomes \/tmp\/a\-1.
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.')
            text += '\\';
        text += c;
    }
    return text;
}

TSessionOptions AtFrozenClock()
{
    TSessionOptions options;
    options.Environment = {{"KESTRANDO_CLOCK", FrozenClock}};
    return options;
}

TEST(SystemSession, DateAndTimeReadTheClock)
{
    // The fourth item of date is the weekday, 5 for Friday with Sunday as 0; the fourth item of
    // time is hundredths, the .40 of the clock.
    ExpectLines({"show date", "show time", "print dateword", "print timeword"},
                {"[14 7 2023 5]", "[9 5 3 40]", "14.07.2023", "09:05:03"}, AtFrozenClock());
}

TEST(SystemSession, AnsweredListsEndWithTheirLastItem)
{
    // A stray empty item at the end would raise a count from 4 to 5. The 8 counts the characters
    // of 09:05:03.
    ExpectLines({"print count date", "print count time", "print count buttonssize",
                 "setbuttonssize [1 2 3 0] show last buttonssize", "print count (timeword [])"},
                {"4", "4", "4", "0", "8"}, AtFrozenClock());
}

// Both sessions draw after randomize under the same frozen clock, so the same seed has to give the
// same number.
TEST(SystemSession, RandomizeFollowsTheClock)
{
    const TSessionResult first = RunSession({"randomize print random 30000"}, AtFrozenClock());
    const TSessionResult second = RunSession({"randomize print random 30000"}, AtFrozenClock());
    ASSERT_GE(first.Lines().size(), 5u);
    EXPECT_EQ(first.Lines()[4], second.Lines()[4]);
}

TEST(SystemSession, DatePictures)
{
    // A three-item date gets its weekday worked out, while a fourth item overrides it: 14 July
    // 2023 is a Friday, yet a 0 there prints Sun. An empty date gives back the picture itself. The
    // year 95 is read as 1995, and 29 February 1900 is refused because 1900 was no leap year.
    ExpectLines({"print (dateword [dddd, d mmmm yyyy] [14 7 2023])", "print (dateword \"ddd [14 7 2023 0])",
                 "print (dateword \"dddd [1 1 1600])", "print (dateword \"md [5 7 2023])",
                 "print (dateword \"dd.mm.yy [])", "print (dateword \"yyyy [1 1 95])",
                 "catch \"error [print (dateword \"d [31 4 2023])] show error",
                 "catch \"error [print (dateword \"d [1 1 2000 6 9])] show last error",
                 "catch \"error [print (dateword \"d [1 1 2000 7])] show last error",
                 "catch \"error [print (dateword \"d [29 2 1900])] show last error",
                 "catch \"error [print (dateword \"d \"x)] show error"},
                {"Friday, 14 July 2023", "Sun", "Saturday", "75", "dd.mm.yy", "1995",
                 "[2 [dateword does not like 31 4 2023 as input][] 0 dateword [31 4 2023]]", "[1 1 2000 6 9]",
                 "[0 6 7]", "[29 2 1900]", "[2 [dateword does not like x as input][] 0 dateword x]"},
                AtFrozenClock());
}

TEST(SystemSession, TimePictures)
{
    // Of a pair of pictures the hour picks one: 17:30 takes the second and prints 5:30 pm. An
    // empty time gives back the picture. hh counts in twelve hours, so [0 7] prints 12:07, whereas
    // the default hhhh keeps 14.
    ExpectLines({"print (timeword [[h:mm 'am'] [h:mm 'pm']] [17 30])", "show (timeword [[a] [b]] [])",
                 "catch \"error [print (timeword \"h [25])] show last error", "print (timeword \" [])",
                 "print (timeword [] [])", "print (timeword \" [14 30 5])", "print (timeword \"hh:mm [0 7])",
                 "catch \"error [print (timeword \"h [1 2 3 4 5])] show last error"},
                {"5:30 pm", "[[a][b]]", "[0 24 25]", "hhhh:mm:ss.xx", "hhhh:mm:ss", "14:30:05", "12:07", "[1 2 3 4 5]"},
                AtFrozenClock());
}

TEST(SystemSession, TimePicturesOfATwelveHourClock)
{
    QTemporaryDir folder;
    const QString intl = folder.filePath("win.ini");
    QFile file(intl);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[intl]\niTime=0\niTLZero=0\ns1159=vorm.\ns2359=nachm.\nsLongDate=d. mmmm\n");
    // Closing writes out the buffered text before the session reads the file.
    file.close();
    TSessionOptions options = AtFrozenClock();
    // Added to the list, not assigned, so that the frozen clock stays in force for the last two
    // lines.
    options.Environment.emplace_back("KESTRANDO_INTL", intl.toStdString());
    ExpectLines({"print (timeword \" [15 4])", "show (timeword [] [])", "print dateword", "print timeword"},
                {"3:4 nachm.", "[[h:m:s 'vorm.'][h:m:s 'nachm.']]", "14. July", "9:5:3 vorm."}, options);
}

TEST(SystemSession, ToAndEndOutsideADefinitionAreErrors)
{
    // What stands before the misplaced word still runs: print 1 end prints 1 and then fails.
    // Inside a definition a trailing to is accepted, and the error comes only when p runs, after
    // its 3.
    ExpectLines({"pu end", "print 1 end", "fput 1 to <", "end print 4", "run [print 2 end]", "to p", "print 3 to",
                 "end", "p", "print 5"},
                {"Error: end cannot be used here", "1", "Error: end cannot be used here",
                 "Error: to cannot be used here", "Error: end cannot be used here", "2",
                 "Error: end cannot be used here", "p defined", "3", "Error in p, line 1: to cannot be used here", "5"},
                {});
}

TEST(SystemSession, BitOperations)
{
    // 252 and 63 share 60, and 60 with 30 leaves 28. The .xor of 1 2 3 4 goes 3, 0, 4. Without
    // inputs .and answers 65535, the value that changes nothing in an and. Of 70000 and -2, both
    // out of range, the error names -2.
    ExpectLines({"print (.and 252 63 30)", "catch \"error [print .xor 70000 -2] show last error",
                 "print (list .and 65535 255 .not 0 .or 1 2 (.xor 1 2 3 4) (.and))",
                 "catch \"error [print .not 65536] show last error"},
                {"28", "[0 65535 -2]", "255 65535 3 4 65535", "[0 65535 65536]"}, {});
}

TEST(SystemSession, DroppedInputsAndTheButtonPanelRecord)
{
    // edit and debug end the line they stand in.
    ExpectLines({"pause ignore 5 (ignore 1 [2] \"3) editfile \"x print \"quiet debug \"y",
                 "setbuttonssize [5 6 200 40 [Tools]] show buttonssize", "setbuttonssize [1 2 3 4] show buttonssize",
                 "setbuttonssize [] show count buttonssize", "catch \"error [setbuttonssize [1 2 3]] show error"},
                {"quiet", "[5 6 200 40 [Tools]]", "[1 2 3 4 [Tools]]", "4",
                 "[2 [setbuttonssize does not like 1 2 3 as input][] 0 setbuttonssize [1 2 3]]"},
                {});
}

TEST(SystemSession, SystemMetricsAndTheClipboard)
{
    ExpectLines(
        {"print systemmetrics 65536", "print systemmetrics \"CyFont > 0", "print systemmetrics \"cyspeedbar",
         "catch \"error [print systemmetrics 2.5] show error",
         "catch \"error [print systemmetrics [0]] show last error", "printto \"clipboard type \"x printto []",
         "show clipboard"},
        {"800", "true", "40", "[2 [systemmetrics does not like 2.5 as input][] 0 systemmetrics 2.5]", "[0]", "[1]"},
        {});
}

TEST(SystemSession, TheMainWindowsPlacement)
{
    // Items left out keep their values, so four numbers leave the state and title alone. With 5 as
    // the fifth item the first coordinate reads back negative and the fifth as 0. A title given as
    // the word x comes back as the list [x].
    ExpectLines({"setlogosize [20 30 400 300 0 [My pictures]] show logosize",
                 "setlogosize [40 50 300 200] show logosize",
                 "catch \"error [setlogosize [1 2 3 4 0 [t] 7]] show first error",
                 "catch \"error [setlogosize [1 2 3 4 6]] show last error",
                 "setlogosize [0 0 640 480 5] show (list less? first logosize 0 item 5 logosize)",
                 "setlogosize [40 50 300 200 0 x] show logosize"},
                {"[20 30 400 300 0 [My pictures]]", "[40 50 300 200 0 [My pictures]]", "2", "[0 5 6]", "[true 0]",
                 "[40 50 300 200 0 [x]]"},
                {});
}

TEST(SystemSession, RunProgramStartsOneProgramWithoutAShell)
{
    QTemporaryDir folder;
    const std::string made = Escaped(folder.path().toStdString()) + "\\/made";
    // The quotes keep the name with the space in one argument. In the third line a shell would
    // take the semicolon as the end of echo and run touch; without one, echo merely prints the
    // words and no second file appears.
    ExpectLines({"print runprogram [touch \"" + made + " here.txt\"]", "print runprogram [nosuchprogram-kestrando]",
                 "print runprogram [echo \";\" touch " + made + "-too]"},
                {"33", "2", "33"}, {});
    // The programs run on their own: wait until the first has made its file (the bound only guards
    // a hang).
    for (const QDeadlineTimer bound(std::chrono::minutes(1)); QDir(folder.path()).isEmpty() && !bound.hasExpired();)
        QThread::msleep(20);
    const QStringList files = QDir(folder.path()).entryList(QDir::Files);
    ASSERT_EQ(files.size(), 1) << files.join(',').toStdString();
    EXPECT_TRUE(files[0].startsWith("made here.txt"));
}

// The line printed afterwards shows that the session goes on after the beep.
TEST(SystemSession, TheTaskChooserBeepsWhenNothingIsChosen)
{
    TSessionOptions options;
    options.Files = {{"tasks/t1.txt", "First\r\n"}};
    ExpectLines({"@@press 1", "@@key F8", "print \"after"}, {"[beep]", "after"}, options);
}

}  // namespace

}  // namespace kestrando

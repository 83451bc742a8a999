/*
 * Drives the dialogs that open, save and merge projects, start demonstrations and pick file names,
 * and checks their effect on the workspace and on the files written. Lines that begin with @@ set
 * controls, press buttons or use keys and menu items. Answers stand before the line that opens
 * their dialog, and one that stays open goes on to the next answer. Tests that read a saved file
 * or expect a folder's path pass their own Home, because RunSession's temporary folder is gone
 * when it returns. Demo builds small project files byte by byte.
 */
#include "e2e_harness.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

namespace kestrando {

namespace {

// Other lines may stand between the expected ones, so a test that something is absent has to look
// through the lines itself.
void ExpectLines(const std::vector<std::string>& typed, const std::vector<std::string>& expected,
                 const TSessionOptions& options = {})
{
    const TSessionResult result = RunSession(typed, options);
    EXPECT_FALSE(result.TimedOut);
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_TRUE(ContainsInOrder(result.Lines(), expected)) << result.Transcript;
}

// Lowest byte first: 53 becomes the bytes 35 00 00 00 in hexadecimal.
std::string Long(uint32_t n)
{
    return {char(n & 0xFF), char((n >> 8) & 0xFF), char((n >> 16) & 0xFF), char((n >> 24) & 0xFF)};
}

// The length takes a single byte, so the text may have at most 255 bytes. Race becomes a 4 and its
// four letters.
std::string Counted(const std::string& text) { return char(text.size()) + text; }

// A project of an information section (title, short text) and a startup that prints the word.
std::string Demo(const std::string& title, const std::string& shortText, const std::string& word)
{
    std::string settings(40, '\0');
    settings.replace(0, 4, "\x90\x01\x2C\x01");
    settings[9] = 3;
    settings[31] = char(240);
    // The leading zero byte is made by count, because a plain literal would end at it.
    const std::string startup = std::string(1, '\0') + Counted("startup") + "\xFE\xFE\xFF\xFE" + Counted("print") +
                                Counted("\"" + word) + "\xFF\xFF";
    // The header takes 4 + 1 + 4 + 40 + 4 = 53 bytes, and the 53 at its start is the offset at
    // which the first section begins. The literal with zero bytes needs its explicit length for
    // the same reason as above.
    std::string file = Long(53) + char(1) + std::string("\x24\x00\x00\x00", 4) + settings + Long(0);
    // A section is the offset of the next one, a tag byte and the payload. The size is taken
    // before the append: with Snake as title and short text the payload has 6 + 6 = 12 bytes, so
    // the first offset is 53 + 5 + 12 = 70.
    for (const auto& [tag, payload] : {std::pair{2, Counted(title) + Counted(shortText)}, std::pair{5, startup}})
        file += Long(uint32_t(file.size() + 5 + payload.size())) + char(tag) + payload;
    // The closing section has tag 0 and no payload, so its offset equals the length of the whole
    // file.
    return file + Long(uint32_t(file.size() + 5)) + char(0);
}

TEST(FileDialogs, ListsAreWrittenAndChosenByText)
{
    // The list shows Race and not Turtle race, so the short text is what counts. pong has an empty
    // one and appears under its file name.
    TSessionOptions options;
    options.Files = {{"demos/turtle.lgp", Demo("Turtle race", "Race", "race")},
                     {"demos/spiral.lgp", Demo("Spirals", "Spirals", "spiral")},
                     {"demos/Games/snake.lgp", Demo("Snake", "Snake", "snake")},
                     {"demos/Games/pong.lgp", Demo("Pong", "", "pong")}};
    // Pressing 1 on Games enters the folder and leaves the dialog open for the next answer. The
    // second F11 starts at the top folder again, and folders stand behind the projects in the
    // list.
    ExpectLines({"@@select 100 Games", "@@press 1", "@@set 100 Snake", "@@key F11", "@@set 100 Spirals", "@@key F11"},
                {"[dialog Demonstrations] ", "[list 100] Race | Spirals | Games", "[dialog stays open]",
                 "[list 100] pong | Snake | ..", "snake", "[list 100] Race | Spirals | Games", "spiral"},
                options);
}

// Leaves a library on disk and then clears the workspace, so what is found there later came from
// the file. Its startup would print hello and so give itself away if it ran.
const std::vector<std::string> MakeFull = {"define \"p [[] [print \"pee]]", "define \"startup [[] [print \"hello]]",
                                           "make \"v 5", "savelibrary \"full", "erall"};

TEST(FileDialogs, OpenOptionsChooseTheParts)
{
    std::vector<std::string> typed = MakeFull;
    // Opens full three times and then cancels a fourth dialog. The first @@press 1 closes the
    // options, the second the Open dialog. Without 106 p stays undefined while v is 5. Without 105
    // to 109 names is [], although v existed before, so opening replaces the workspace. After the
    // third opening v is 5 again, so boxes cleared earlier do not carry over. With Logo files
    // chosen as the type, options (131) and information (130) are disabled.
    typed.insert(typed.end(), {"@@set 1152 full",
                               "@@press 131",
                               "@@set 106 0",
                               "@@press 1",
                               "@@press 1",
                               "@@key F3",
                               "show defined? \"p",
                               "show :v",
                               "@@set 1152 full",
                               "@@press 131",
                               "@@set 105 0",
                               "@@set 106 0",
                               "@@set 107 0",
                               "@@set 108 0",
                               "@@set 109 0",
                               "@@press 1",
                               "@@press 1",
                               "@@key F3",
                               "show names",
                               "@@set 1152 full",
                               "@@press 131",
                               "@@set 120 1",
                               "@@set 122 0",
                               "@@press 1",
                               "@@press 1",
                               "@@key F3",
                               "pots",
                               "show :v",
                               "@@set 1136 Logo files (*.lgo)",
                               "@@show 131",
                               "@@show 130",
                               "@@press 2",
                               "@@key F3",
                               "print \"end"});
    const TSessionResult result = RunSession(typed);
    EXPECT_TRUE(ContainsInOrder(result.Lines(), {"[dialog Open options] ", "[dialog stays open]", "false", "5",
                                                 "[dialog Open options] ", "[]", "? pots", "5",
                                                 "[control 131] disabled", "[control 130] disabled", "end"}))
        << result.Transcript;
    // Whole lines are compared, so the echoed definition that contains hello does not count.
    const std::vector<std::string> lines = result.Lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "hello"), 0) << result.Transcript;
}

TEST(FileDialogs, SaveOptionsAndInformation)
{
    // Outlives the session, since the saved file is read afterwards.
    QTemporaryDir home;
    TSessionOptions options;
    options.Home = home.path().toStdString();
    // The answers before @@menu 212 serve one save: 131 opens the options, 130 the information,
    // and the last @@press 1 saves. The Open dialog is then used twice just to look at the
    // information and is cancelled with 2. lights shows the title typed in the options; plain,
    // which this test does not save, gets a caption made from its file name.
    ExpectLines({"make \"v 5",
                 "@@set 1152 lights",
                 "@@press 131",
                 "@@set 130 Lighthouses",
                 "@@set 140 Light",
                 "@@set 121 1",
                 "@@press 1",
                 "@@press 130",
                 "@@set 101 About the lights",
                 "@@press 1",
                 "@@press 1",
                 "@@menu 212",
                 "@@menu 210",
                 "@@set 1152 lights",
                 "@@press 130",
                 "@@show 101",
                 "@@press 1",
                 "@@press 2",
                 "@@key F3",
                 "@@set 1152 plain",
                 "@@press 130",
                 "@@press 1",
                 "@@press 2",
                 "@@key F3",
                 "print \"end"},
                {"[dialog Save options] &Title: Short te&xt:", "[dialog Lighthouses] lights.lgp",
                 "[control 101] About the lights", "[dialog Kestrando - Plain] plain.lgp", "end"},
                options);
    QFile saved(home.filePath("projects/lights.lgp"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    // The dialog above reads the title back, yet the file, saved with 121 on, must not hold it as
    // readable text.
    EXPECT_FALSE(bytes.contains("Lighthouses"));
    EXPECT_FALSE(bytes.contains("lighthousekeeper"));
}

TEST(FileDialogs, ShippedDemonstrations)
{
    TSessionOptions options;
    QDirIterator found(KESTRANDO_DEMOS, {"*.lgp"}, QDir::Files, QDirIterator::Subdirectories);
    while (found.hasNext()) {
        QFile file(found.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // The path below the demonstrations' folder is kept in the name, so Games is a folder in
        // the session too.
        options.Files.push_back({"demos/" + QDir(KESTRANDO_DEMOS).relativeFilePath(file.fileName()).toStdString(),
                                 file.readAll().toStdString()});
    }
    // Stops here if the folder is wrong or empty, which the loop would pass over silently.
    ASSERT_EQ(options.Files.size(), 4u);
    // The first F11 finds no answers waiting and still starts a project, Race. The last one enters
    // Games and is cancelled, so no second project starts.
    const TSessionResult result =
        RunSession({"@@key F11", "make \"x 1", "@@menu 210", "print \"new", "@@select 100 Games", "@@press 1",
                    "@@press 2", "@@key F11", "print \"end"},
                   options);
    const std::vector<std::string> lines = result.Lines();
    EXPECT_TRUE(ContainsInOrder(
        lines, {"[list 100] Race | Spirals | Games", "Three turtles race to the line on the right.", "new",
                "[list 100] Race | Spirals | Games", "[dialog stays open]", "[list 100] Catch | Sketch | ..", "end"}))
        << result.Transcript;
    // The prefix leaves open which turtle wins. A count of one means that the race ran to its end
    // and was not run a second time.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.starts_with("The winner is "); }),
              1);
    // Even with x made after the demonstration, @@menu 210 must not ask before it clears the
    // workspace.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.starts_with("[dialog New]"); }),
              0);
}

TEST(FileDialogs, MergeTakesTheChosenParts)
{
    // w keeps its 1, because merging adds to the workspace where opening with F3 replaces it. With
    // 107 cleared v stays out, while p comes in from the same file.
    ExpectLines({"define \"p [[] [print \"pee]]",
                 "make \"v 5",
                 "savelibrary \"full",
                 "erall",
                 "make \"w 1",
                 "@@key F4",
                 "print 0",
                 "@@set 1152 full",
                 "@@press 131",
                 "@@show 104",
                 "@@show 105",
                 "@@set 107 0",
                 "@@set 120 1",
                 "@@press 1",
                 "@@press 1",
                 "@@menu 24330",
                 "show :w",
                 "show defined? \"p",
                 "show name? \"v",
                 "pots",
                 "print \"end"},
                {"[dialog Open options] ", "[control 104] disabled", "[control 105] disabled", "1", "true", "false",
                 "? pots", "? print \"end"});
}

TEST(FileDialogs, ChoosersOfFileNames)
{
    QTemporaryDir home;
    TSessionOptions options;
    options.Home = home.path().toStdString();
    options.Files = {{"projects/src.lgo", "print \"sourced\n"}};
    // The dialog's caption line shows the folder with backslashes, so the expected text has to use
    // them.
    const std::string projects = home.filePath("projects").replace('/', '\\').toStdString();
    // cs clears the screen after savescreen, so the 4 must come from the loaded picture: the line
    // drawn from 0 up to 20 in colour 4 covers [0 10]. Button 113 inserts the name without running
    // the line, so the next typed text completes it and begins with a space to part it from the
    // name. The Escape keys drop the lines that are not meant to run.
    const TSessionResult result = RunSession({"setpc 4 fd 20 savescreen \"sky",
                                              "cs",
                                              "@@text loadscreen",
                                              "@@set 1152 sky",
                                              "@@key F9",
                                              "pu setpos [0 10] show dotcolour",
                                              "@@text savescreen",
                                              "@@set 1152 newpic",
                                              "@@show 107",
                                              "@@press 113",
                                              "@@key F9",
                                              " show file? \"newpic.bmp",
                                              "@@text editfile",
                                              "@@set 1152 src",
                                              "@@key F9",
                                              "@@key Escape",
                                              "@@text file?",
                                              "@@press 2",
                                              "@@key F9",
                                              "@@key Escape",
                                              "print \"end"},
                                             options);
    EXPECT_TRUE(
        ContainsInOrder(result.Lines(), {"loadscreen \"sky", "4", "[control 107] Insert and &run", "true",
                                         "[dialog File?] File name: Folder: " + projects + " Files of type:", "end"}))
        << result.Transcript;
    // The path goes in with doubled backslashes, since a single one in Logo quotes the character
    // after it.
    EXPECT_NE(result.Transcript.find("\\\\projects\\\\src.lgo"), std::string::npos) << result.Transcript;
}

TEST(FileDialogs, SaveOptionsChooseThePartsWritten)
{
    // With 106 off, p is not written. v is, as :v gives 5, but with 120 on it does not appear in
    // names. @@menu 213 then saves again without answers for a dialog and keeps name and options,
    // so after reloading q is missing just as p was.
    ExpectLines(
        {"define \"p [[] [print \"pee]]",
         "make \"v 5",
         "@@set 1152 parts",
         "@@press 131",
         "@@set 106 0",
         "@@set 120 1",
         "@@show 122",
         "@@press 1",
         "@@press 1",
         "@@menu 212",
         "erall",
         "loadlibrary \"parts",
         "show defined? \"p",
         "show names",
         "show :v",
         "define \"q [[] [print \"queue]]",
         "@@menu 213",
         "erall",
         "loadlibrary \"parts",
         "show defined? \"q",
         "show names"},
        {"[control 122] disabled", "? show defined? \"p", "false", "[]", "5", "? show defined? \"q", "false", "[]"});
}

// Open and Set path have a Help topic, Save as none; a Help press leaves the dialog open.
TEST(FileDialogs, HelpShowsWhereTheDialogHasATopic)
{
    QTemporaryDir home;
    TSessionOptions options;
    options.Home = home.path().toStdString();
    const std::string projects = home.filePath("projects").replace('/', '\\').toStdString();
    const std::string files = " File name: Folder: " + projects + " Files of type:";
    // Three dialogs come in turn, from F3, menu 212 and menu 204. A @@press 2 follows the two help
    // presses, because the dialog is still waiting then. In the Save dialog the button is hidden,
    // so the test shows its state and does not press it.
    ExpectLines({"@@show 132", "@@press 132", "@@press 2", "@@key F3", "@@show 132", "@@press 2", "@@menu 212",
                 "@@press 132", "@@press 2", "@@menu 204", "print \"end"},
                {"[dialog Open]" + files, "[control 132] &Help", "[dialog stays open]", "[dialog Save as]" + files,
                 "[control 132] hidden", "[dialog Project folder] Folder: " + projects, "[dialog stays open]", "end"},
                options);
}

}  // namespace

}  // namespace kestrando

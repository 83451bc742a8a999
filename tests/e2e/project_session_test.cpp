/*
 * Checks that projects survive being saved and loaded, and that damaged files are refused without
 * harm. Some tests let one session write a project and read it back after erall or in a second
 * session; others build project files byte by byte with the helpers here and place them through
 * the Files option. ProjectFile chains the sections, while Settings, Variable, Demo, OneTurtle and
 * the image helpers supply their contents. Error 26 is the usual answer to a file that cannot be
 * used. The last tests read the saved bytes directly and walk through the chain of sections.
 */
#include "e2e_harness.h"

#include <gtest/gtest.h>

#include <cctype>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

namespace kestrando {

namespace {

// The options carry the home folder, the files placed in it and the arguments. Without them the
// session starts from the defaults.
void ExpectLines(const std::vector<std::string>& typed, const std::vector<std::string>& expected,
                 const TSessionOptions& options = {})
{
    const TSessionResult result = RunSession(typed, options);
    EXPECT_FALSE(result.TimedOut);
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_TRUE(ContainsInOrder(result.Lines(), expected)) << result.Transcript;
}

// Low byte first, and exactly four bytes whatever the value: Long(400) gives 90 01 00 00. The zero
// bytes stay in because the string is built from a list of characters, not from a C string.
std::string Long(uint32_t n)
{
    return {char(n & 0xFF), char((n >> 8) & 0xFF), char((n >> 16) & 0xFF), char((n >> 24) & 0xFF)};
}

// The 40 bytes of settings: a page of 400 x 300, split layout, two decimals, text colours 240;
// changes at offsets.
std::string Settings(const std::vector<std::pair<size_t, char>>& changes = {})
{
    std::string settings(40, '\0');
    // Two numbers of two bytes, low byte first: 0x0190 is 400 and 0x012C is 300.
    settings.replace(0, 4, "\x90\x01\x2C\x01");
    settings[9] = 3;
    settings[11] = 2;
    settings[31] = char(240);
    // The changes come last, so they override the defaults set above; Settings({{9, 0}}), for
    // example, takes the layout away again.
    for (const auto& [at, value] : changes)
        settings[at] = value;
    return settings;
}

// A project file: the header with the settings, the sections (tag, payload) chained in order, the
// end section. The header offers procedures, variables, property lists and the tags present.
std::string ProjectFile(const std::vector<std::pair<uint8_t, std::string>>& sections,
                        const std::string& settings = Settings())
{
    // Bit n stands for sections of tag n. 0xE2 has bits 1, 5, 6 and 7 set: the header itself,
    // procedures, variables and property lists.
    uint32_t mask = 0xE2;
    for (const auto& section : sections)
        mask |= 1u << section.first;
    // The header is 4 + 1 + 4 + 40 + 4 = 53 bytes long, so its first number points just behind it.
    // The mask starts at byte 5, the settings at 9, and the image table's offset, here 0, at 49.
    std::string file = Long(53) + char(1) + Long(mask) + settings + Long(0);
    // A section begins with the offset of the next one, counted from the start of the file, and
    // its tag. With a payload of 5 bytes, the section at 53 holds 53 + 5 + 5 = 63. The sum is
    // worked out before the file grows.
    for (const auto& [tag, payload] : sections)
        file += Long(uint32_t(file.size() + 5 + payload.size())) + char(tag) + payload;
    // The end section is 5 bytes without payload, and its offset is the length of the file.
    return file + Long(uint32_t(file.size() + 5)) + char(0);
}

// The name's length is a single byte. The object follows in the file's own coding, in which FE
// opens a list, FF closes it, and a word is a length byte with its letters.
std::string Variable(const std::string& name, const std::string& object)
{
    return std::string(1, '\0') + char(name.size()) + name + object;
}

// Each size in the listings is the length of the text given here, 5 for Notes.TXT and 2 for
// README. The capitals, the blank, the extra dots and the hidden file are there to try the naming
// rules.
TSessionOptions ListingFolder()
{
    TSessionOptions options;
    options.Files = {{"projects/Notes.TXT", "12345"}, {"projects/my game.lgp", "1234"},
                     {"projects/a.b.lgp", "123"},     {"projects/README", "12"},
                     {"projects/.hidden.lgp", "1"},   {"projects/old.stuff/inner.lgp", ""}};
    return options;
}

// A plain * lists just the .lgp files, while (dir) without a pattern gives the other files too;
// the hidden file stays out of both. The "< form adds the folder with size 0, although it does not
// match *.txt. Names come back in small letters. Six backslashes here are three for Logo: a quoted
// backslash and a quoted star.
TEST(ProjectSession, DirListsWholeNamesSorted)
{
    ExpectLines({"show dir \"*", "show (dir \"< \"*.txt)", "show (dir)", "show dir \"game",
                 "show dir \"old.stuff\\\\\\*", "show dir \"nothere\\\\\\*"},
                {"[[a.b.lgp 3][my game.lgp 4]]", "[[old.stuff 0][notes.txt 5]]",
                 "[[readme 2][a.b.lgp 3][my game.lgp 4][notes.txt 5]]", "[]", "[[inner.lgp 0]]", "[]"},
                ListingFolder());
}

// Error 26 stands for a file that cannot be used and error 2 for an input of the wrong kind. A
// folder is no file for file? and cannot be erased, which the last listing confirms. The long name
// has 1 + 90 = 91 letters: file? just says false, erasefile gives 26.
TEST(ProjectSession, EraseFileAndFileP)
{
    ExpectLines({"show file? \"notes.txt", "erasefile \"notes.txt", "show file? \"notes.txt",
                 "catch \"error [erasefile \"notes.txt] show error", "show file? \"old.stuff",
                 "catch \"error [erasefile \"old.stuff] show first error", "catch \"error [show file? []] show error",
                 "catch \"error [erasefile \"] show error", "make \"long \"a repeat 90 [make \"long word :long \"a]",
                 "show file? :long", "catch \"error [erasefile :long] show first error", "show (dir \"< \"*.txt)"},
                {"true", "false", "[26 [erasefile cannot use the file notes.txt][] 0 erasefile notes.txt]", "false",
                 "26", "[2 [file? does not like as input][] 0 file? []]",
                 "[2 [erasefile does not like  as input][] 0 erasefile ]", "false", "26", "[[old.stuff 0]]"},
                ListingFolder());
}

// The echoed loadlibrary lines are among the expected ones, so the values after them must come
// from the load and not from before erall. The decimal comma set before saving must not reach the
// stored number, which still shows as 0.125. The library part is given [w] alone, so w is back and
// tri is not. With codedsave on, the library loads in the same way.
TEST(ProjectSession, LibraryRoundTrip)
{
    ExpectLines({"define \"tri [[s] [repeat 3 [fd :s rt 120]]]",
                 "make \"v list 1/8 [b [c]]",
                 "pprop \"pet \"legs 4",
                 "make \"q [a   [] \"x :y [[[deep]]]]",
                 "setlogo [decimal ,]",
                 "savelibrary \"lib",
                 "erall",
                 "loadlibrary \"lib",
                 "show text \"tri",
                 "show :v",
                 "show :q",
                 "show gprop \"pet \"legs",
                 "pots",
                 "print \"none",
                 "savelibrary \"clipboard",
                 "erall",
                 "loadlibrary \"clipboard",
                 "show :v",
                 "make \"w 5 (savelibrary \"part [w])",
                 "erall",
                 "loadlibrary \"part",
                 "show :w",
                 "show defined? \"tri",
                 "setlogo [codedsave 1] make \"secret \"hidden savelibrary \"coded",
                 "erall",
                 "loadlibrary \"coded",
                 "show :secret"},
                {"? loadlibrary \"lib", "[[s][repeat 3 [fd :s rt 120]]]", "[0.125 [b [c]]]", "[a [] \"x :y [[[deep]]]]",
                 "4", "? pots", "none", "? loadlibrary \"clipboard", "[0.125 [b [c]]]", "? loadlibrary \"part", "5",
                 "false", "? loadlibrary \"coded", "hidden"});
}

// The empty file loads as an empty library. FE FE FF FF is a list that holds an empty list, shown
// as [[]]. The five files that give 26 are deep, with 5000 lists opened and none closed; self,
// with a section whose next offset is its own 53; prompt and layout, with one settings byte out of
// range each; and notheader, which has no header at all.
TEST(ProjectSession, HandMadeFiles)
{
    TSessionOptions options;
    // The bytes of blanks are split into several literals because a hex escape takes in each hex
    // digit that follows: \x01 directly before a or b would swallow the letter.
    options.Files = {
        {"projects/empty.lgp", ""},
        {"projects/nested.lgp", ProjectFile({{6, Variable("v", "\xFE\xFE\xFF\xFF")}})},
        {"projects/deep.lgp", ProjectFile({{6, Variable("v", std::string(5000, '\xFE'))}})},
        {"projects/self.lgp", ProjectFile({}).substr(0, 53) + Long(53) + char(6) + Variable("v", "\x01x")},
        {"projects/prompt.lgp", ProjectFile({{6, Variable("v", "\x01x")}}, Settings({{13, 17}}))},
        {"projects/layout.lgp", ProjectFile({{6, Variable("v", "\x01x")}}, Settings({{9, 0}}))},
        {"projects/notheader.lgp", std::string(60, '\x02')},
        {"projects/blanks.lgp", ProjectFile({{6, Variable("b", "\xFE\x01"
                                                               "a\xFB\x03\xFE\x01"
                                                               "b\xFF\xFF")}})},
    };
    ExpectLines({"loadlibrary \"empty", "print \"clean", "loadlibrary \"nested", "show :v",
                 "catch \"error [loadlibrary \"deep] show first error",
                 "catch \"error [loadlibrary \"self] show first error",
                 "catch \"error [loadlibrary \"prompt] show first error",
                 "catch \"error [loadlibrary \"layout] show first error",
                 "catch \"error [loadlibrary \"notheader] show first error", "loadlibrary \"blanks", "show :b"},
                {"? loadlibrary \"empty", "clean", "[[]]", "26", "26", "26", "26", "26", "[a [b]]"}, options);
}

// A section of an unknown kind ends a normal load; a tolerant load passes over it and reads on.
TEST(ProjectSession, TolerantLoadPassesOverDamage)
{
    TSessionOptions options;
    // The tag 20 section stands between a and b, so b shows whether the reader went past it.
    options.Files = {
        {"projects/mixed.lgp", ProjectFile({{6, Variable("a", "\x01x")}, {20, "junk"}, {6, Variable("b", "\x01y")}})}};
    // The plain F3 load finds a but not b. For the second load, button 131 opens the options,
    // field 123 turns tolerance on, and the two presses of 1 close the options and then the file
    // dialog.
    const TSessionResult result =
        RunSession({"@@set 1152 mixed", "@@key F3", "show (list name? \"a name? \"b)", "erall", "@@set 1152 mixed",
                    "@@press 131", "@@set 123 1", "@@press 1", "@@press 1", "@@key F3", "show (list :a :b)"},
                   options);
    EXPECT_TRUE(ContainsInOrder(result.Lines(), {"[true false]", "[dialog Open options] ", "[x y]"}))
        << result.Transcript;
}

TEST(ProjectSession, FailedSaveKeepsTheOldFile)
{
    QTemporaryDir home;
    TSessionOptions options;
    options.Home = home.path().toStdString();
    // The folder must exist before the test can put its own file into it.
    QDir(home.path()).mkpath("projects");
    {
        // The inner block closes the file, so "old" is on the disk before the permissions change.
        QFile old(home.filePath("projects/locked.lgp"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    // With the owner's write permission gone, savelibrary has to fail with error 26.
    QFile::setPermissions(home.filePath("projects/locked.lgp"), QFileDevice::ReadOwner);
    const TSessionResult result =
        RunSession({"make \"v 1", "catch \"error [savelibrary \"locked] show butlast error"}, options);
    const std::string file = home.filePath("projects/locked.lgp").replace('/', '\\').toStdString();
    EXPECT_TRUE(
        ContainsInOrder(result.Lines(), {"[26 [savelibrary cannot use the file " + file + "][] 0 savelibrary]"}))
        << result.Transcript;
    QFile kept(home.filePath("projects/locked.lgp"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "old");
    // Hidden files are listed too, so a temporary file left behind by the failed save would show
    // up here.
    EXPECT_EQ(QDir(home.filePath("projects")).entryList(QDir::Files | QDir::Hidden), QStringList{"locked.lgp"});
}

// F3 on a project types startup, which prints hello. F3 on a .lgo file types a load line instead.
// No name given for plan ends in .lgp, yet plan.lgp exists after the saves. plan.txt starts as
// plain text and loads as a library with sq at the end, so a save has replaced it.
TEST(ProjectSession, FileMenuOpensAndSaves)
{
    QTemporaryDir home;
    TSessionOptions options;
    options.Home = home.path().toStdString();
    options.Files = {{"projects/my-sq.lgo", "to sq\nprint \"square\nend\n"}, {"projects/plan.txt", "text"}};
    std::string folder = home.filePath("projects").toStdString();
    std::string quoted;
    // Builds the path as the typed load line shows it: a slash becomes a quoted backslash,
    // letters, digits and dots stay, and other characters get a backslash in front, so my-sq.lgo
    // turns into my\-sq.lgo.
    for (const char c : folder + "/my-sq.lgo") {
        if (c == '/')
            quoted += "\\\\";
        else if (std::isalnum(static_cast<unsigned char>(c)) || c == '.')
            quoted += c;
        else
            quoted += std::string("\\") + c;
    }
    ExpectLines({"define \"startup [[] [print \"hello]]",
                 "savelibrary \"go",
                 "erall",
                 "@@set 1152 go.lgp",
                 "@@key F3",
                 "print \"after",
                 "@@set 1152 go",
                 "@@key Shift+F3",
                 "print \"nostart",
                 "@@set 1152 my-sq.lgo",
                 "@@key F3",
                 "sq",
                 "@@set 1152 plan.lgo",
                 "@@menu 212",
                 "@@set 1152 plan.txt",
                 "@@set 1136 Logo files (*.lgo)",
                 "@@menu 212",
                 "@@set 1152 plan.txt",
                 "@@menu 212",
                 "show (list file? \"plan.lgp file? \"plan.lgo)",
                 "erall",
                 "loadlibrary \"plan.txt",
                 "show defined? \"sq"},
                {"startup", "hello", "after", "nostart", "load \"" + quoted, "square", "[true true]",
                 "? loadlibrary \"plan.txt", "true"},
                options);
}

// Press 6 is given before menu 800 closes the program, and it answers the question about saving.
// The second session uses the same home folder and finds z as 4; without the save it would still
// be 3.
TEST(ProjectSession, ClosingSavesTheProject)
{
    QTemporaryDir home;
    TSessionOptions options;
    options.Home = home.path().toStdString();
    const TSessionResult first = RunSession({"make \"z 3", "savelibrary \"plan", "@@set 1152 plan", "@@key Shift+F3",
                                             "make \"z 4", "@@press 6", "@@menu 800"},
                                            options);
    EXPECT_TRUE(
        ContainsInOrder(first.Lines(), {"[dialog Save changes] The workspace has changed. Save it before closing?"}))
        << first.Transcript;
    ExpectLines({"loadlibrary \"plan", "show :z"}, {"4"}, options);
}

TEST(ProjectSession, ProjectsFromTheCommandLine)
{
    // One session makes all the projects. Each is saved after an erall, apart from the first two,
    // which share the startup that prints hello.
    const std::vector<std::string> making = {"define \"startup [[] [print \"hello]]",
                                             "savelibrary \"go",
                                             "savelibrary \"%kestrando",
                                             "erall",
                                             "define \"startup [[] [print first []]]",
                                             "savelibrary \"bad",
                                             "erall",
                                             "make \"x 1",
                                             "savelibrary \"none",
                                             "erall",
                                             "define \"startup [[] [print \"stopping stop]]",
                                             "savelibrary \"stops"};
    struct Case {
        std::vector<std::string> arguments;
        std::vector<std::string> typed;
        int exitCode;
        std::vector<std::string> expected;
    };
    // A project named alone runs its startup and ends, with exit code 1 when that fails or the
    // file or startup is missing; a stop in startup still counts as success. With -N the typed
    // lines run after startup, and with -L the project is loaded but its startup does not run. -R
    // needs no name and prints hello.
    const Case cases[] = {
        {{"go"}, {"print \"never"}, 0, {"hello"}},
        {{"bad"}, {}, 1, {"[dialog Error in startup, line 1] first does not like  as input The list is empty."}},
        {{"none"}, {}, 1, {"[dialog Error] I don't know how to startup"}},
        {{"stops"}, {}, 0, {"stopping"}},
        {{"nothere"}, {}, 1, {}},
        {{"-N", "go"}, {"print \"script"}, 0, {"hello", "script"}},
        {{"-L", "go"}, {"show defined? \"startup"}, 0, {"? show defined? \"startup", "true"}},
        {{"-R"}, {}, 0, {"hello"}},
    };
    for (const Case& c : cases) {
        // Each case gets a new home with freshly made projects, so no case can depend on what an
        // earlier one left.
        QTemporaryDir home;
        TSessionOptions options;
        options.Home = home.path().toStdString();
        RunSession(making, options);
        // Removes the transcript of the session that made the projects, so that its lines cannot
        // be taken for those of the run under test.
        QFile::remove(home.filePath("transcript.txt"));
        options.Arguments = c.arguments;
        const TSessionResult result = RunSession(c.typed, options);
        EXPECT_EQ(result.ExitCode, c.exitCode) << c.arguments.back() << result.Transcript;
        EXPECT_TRUE(ContainsInOrder(result.Lines(), c.expected)) << result.Transcript;
        // Holds for each case, although just the first types this word: its session must end
        // before the line is read.
        EXPECT_EQ(result.Transcript.find("never"), std::string::npos);
        if (c.arguments.front() == "-L") {
            EXPECT_EQ(result.Transcript.find("hello"), std::string::npos);
        }
    }
}

// A length byte followed by the text, so the text may have at most 255 characters.
std::string Counted(const std::string& text) { return char(text.size()) + text; }

// A demonstration project: its title and short text, and a startup that prints the word.
std::string Demo(const std::string& title, const std::string& shortText, const std::string& word)
{
    // The object is the list [[] [print "race]] for the word race: FE FE FF opens the definition
    // and gives the empty list of inputs, the next FE opens the line, and the two FF close the
    // line and the definition.
    const std::string startup = std::string(1, '\0') + Counted("startup") + "\xFE\xFE\xFF\xFE" + Counted("print") +
                                Counted("\"" + word) + "\xFF\xFF";
    return ProjectFile({{2, Counted(title) + Counted(shortText)}, {5, startup}});
}

// The first F11 gets no click and runs the demonstration that prints race. The double clicks are
// meant for the dialog of menu 998: into Games, back through .., in again, then Pong. Pong has no
// short text and is found by its title. Without any demonstrations a message comes up and the
// session goes on.
TEST(ProjectSession, Demonstrations)
{
    TSessionOptions options;
    options.Files = {{"demos/turtle.lgp", Demo("Turtle race", "Race", "race")},
                     {"demos/spiral.lgp", Demo("Spirals", "Spirals", "spiral")},
                     {"demos/Games/snake.lgp", Demo("Snake", "Snake", "snake")},
                     {"demos/Games/pong.lgp", Demo("Pong", "", "pong")}};
    ExpectLines({"@@key F11", "make \"x 1", "@@dblclick 100 Games", "@@dblclick 100 ..", "@@dblclick 100 Games",
                 "@@dblclick 100 Pong", "@@menu 998", "make \"y 2", "@@menu 210", "print \"new"},
                {"[dialog Demonstrations] ", "race", "pong", "? print \"new", "new"}, options);
    const TSessionResult empty = RunSession({"@@key F11", "print \"still"});
    EXPECT_TRUE(
        ContainsInOrder(empty.Lines(), {"[dialog Workspace error] There are no demonstration projects", "still"}))
        << empty.Transcript;
}

// The folder sub is chosen once with button 1. The second dialog is left with button 2, and the
// listing stays the same, so leaving it does not change the folder.
TEST(ProjectSession, SetPathChangesTheProjectFolder)
{
    TSessionOptions options;
    options.Files = {{"projects/sub/game.lgp", ""}};
    ExpectLines(
        {"@@dblclick 1121 sub", "@@press 1", "@@menu 204", "show dir \"*", "@@press 2", "@@menu 204", "show dir \"*"},
        {"[[game.lgp 0]]", "[[game.lgp 0]]"}, options);
}

// The chosen folder comes back in small letters and still names the folder.
TEST(ProjectSession, SetPathGivesTheFolderInSmallLetters)
{
    TSessionOptions options;
    options.Files = {{"projects/Games/Race.lgp", ""}};
    // Four times bl takes "ames" off the end of the path, so last gives the first letter of games.
    // 103 is a small g; a capital G would be 71.
    ExpectLines(
        {"@@dblclick 1121 Games", "@@press 1", "@@menu 204", "show ascii last bl bl bl bl path", "show dir \"*"},
        {"103", "[[race.lgp 0]]"}, options);
}

// A turtles section of one turtle named k at (0, -50), the template's shape; face the length of
// its label face.
std::string OneTurtle(char face)
{
    // The fields sit at fixed places in a record of 113 bytes, and whatever is not set below stays
    // zero.
    std::string record(113, '\0');
    record[0] = 1;
    record[1] = 'k';
    // These six bytes are the -50 that ycor gives back in the test below. The length is passed
    // because the literal contains zero bytes.
    const std::string posY("\x86\x00\x00\x00\x00\xC8", 6);
    record.replace(41, 6, posY);
    record[53] = 1;
    record[54] = 1;
    record[62] = 1;
    // A face other than 0 promises that many more bytes after the record. Just one byte follows,
    // so a value of 40 makes the section too short.
    record[64] = face;
    return std::string("\x01\x00", 2) + record + "\x64";
}

// Two turtles with different places and headings come back under their own names. The hand-made k
// loads with its ycor of -50, and face is refused with 26 because its label face runs past the
// section.
TEST(ProjectSession, TurtlesAreKept)
{
    TSessionOptions options;
    options.Files = {{"projects/k.lgp", ProjectFile({{4, OneTurtle(0)}})},
                     {"projects/face.lgp", ProjectFile({{4, OneTurtle(40)}})}};
    ExpectLines({"(maketurtle \"t1) (maketurtle \"t2)", "tell \"t1 setpos [10 -50] rt 30",
                 "tell \"t2 pu setpos [-20 40]", "savelibrary \"tt", "erall", "loadlibrary \"tt",
                 "tell \"t1 show pos show heading", "tell \"t2 show pos", "loadlibrary \"k", "tell \"k show ycor",
                 "catch \"error [loadlibrary \"face] show first error"},
                {"[10 -50]", "30", "[-20 40]", "-50", "26"}, options);
}

// The drawing is saved with menu 212, menu 210 brings a fresh page of 800 x 800 with an empty
// spot, and Shift+F3 restores 400 x 300 and the red line. nopage has a width of 0 in its settings,
// so opening it gives the standard page.
TEST(ProjectSession, SaveKeepsThePagePicture)
{
    TSessionOptions options;
    options.Files = {{"projects/nopage.lgp", ProjectFile({}, Settings({{0, 0}, {1, 0}}))}};
    ExpectLines({"setgs [400 300] setpc 4 fd 50 show dotcolour", "@@set 1152 drawn", "@@menu 212", "@@menu 210",
                 "show getgs show dotcolour", "@@set 1152 drawn", "@@key Shift+F3", "show getgs show dotcolour",
                 "@@set 1152 nopage", "@@key Shift+F3", "show getgs"},
                {"4", "[800 800 1 0]", "15", "[400 300 1 0]", "4", "[800 800 1 0]"}, options);
}

// The phases of an image: hot spots, size of the first, a colour and the pixel at the hot spot
// of the image taken from the page.
const std::string LookAtImages =
    "define \"look [[i] [print (list hotspot :i imagesize :i (image :i [1 1] \"GET) (image :i [1 5] \"GET))]]";

TEST(ProjectSession, ImagesAreKept)
{
    // Run once before saving and once after loading. Items 1 and 3 of l are the same image, which
    // must still equal each other and p afterwards.
    const std::vector<std::string> looks = {"look :p",
                                            "look :g",
                                            "look :far",
                                            "look :both",
                                            "tell \"t1 look getshape",
                                            "show list ((item 1 :l) = (item 3 :l)) ((item 1 :l) = :p)"};
    // getimage [1 5 3 1] reaches that far from the turtle on each side, so the image is 1 + 3 + 1
    // = 5 wide and 5 + 1 + 1 = 7 high, with its hot spot at [1 5]. The three phases of both keep
    // their own hot spots, while imagesize gives the size of the first.
    const std::vector<std::string> seen = {"[[0 0]][6 6] 1 1",
                                           "[[1 5]][5 7] -1 4",
                                           "[[300 -200]][5 7] -1 4",
                                           "[[1 5][0 0][300 -200]][5 7] -1 4",
                                           "[[1 5][0 0][300 -200]][5 7] -1 4",
                                           "[true true]"};
    // far has a hot spot well outside its image, beyond what a single byte can hold. l puts an
    // image inside a nested list, t1 wears one as its shape, a property holds one, and none is an
    // image without size, so the save meets images in many places.
    std::vector<std::string> typed = {
        LookAtImages,
        "setgs [400 300] cs setpc 4 pd fd 5 bk 5 rt 90 fd 3",
        "make \"p (image 15 \"RCO [6 6] \"NEW 14 \"RCO 1 \"LCO 2 \"WID [0 0 6 6] \"REC)",
        "make \"g getimage [1 5 3 1]",
        "make \"far sethotspot :g [300 -200]",
        "make \"both (word :g :p :far)",
        "make \"l (list :p (list \"nested :g) :p)",
        "(maketurtle \"t1) tell \"t1 setshape :both",
        "pprop \"pics \"one :p",
        "make \"none emptyimage",
    };
    typed.insert(typed.end(), looks.begin(), looks.end());
    typed.insert(typed.end(),
                 {"savelibrary \"img", "erall", "cs", "loadlibrary \"img", "print \"loaded", LookAtImages});
    typed.insert(typed.end(), looks.begin(), looks.end());
    typed.insert(typed.end(), {"show (image gprop \"pics \"one [1 1] \"GET)", "show imagesize last item 2 :l",
                               "show list image? :none imagesize :none"});
    // The same answers are expected twice, with "loaded" between them, so the second set must come
    // from the loaded library.
    std::vector<std::string> expected = seen;
    expected.push_back("loaded");
    expected.insert(expected.end(), seen.begin(), seen.end());
    expected.insert(expected.end(), {"1", "[5 7]", "[true [0 0]]"});
    ExpectLines(typed, expected);
}

// Low byte first: 300 gives 2C 01. A negative number is passed in two's complement, 0xFFFE for -2.
std::string Word16(uint16_t n) { return {char(n & 0xFF), char(n >> 8)}; }

// A BMP file of one pixel: 24-bit red, or 1-bit white with its two colours.
std::string OnePixelBmp(bool mono)
{
    // The lengths are given because the literals contain zero bytes. The table lists black and
    // then white, so the pixel's set bit, 0x80, picks white.
    const std::string table = mono ? std::string("\0\0\0\0\xFF\xFF\xFF\0", 8) : "";
    // A row of a bitmap is filled up to 4 bytes: three colour bytes in the order blue, green, red
    // and one of padding, or one bit and the rest padding.
    const std::string pixels = mono ? std::string("\x80\0\0\0", 4) : std::string("\0\0\xFF\0", 4);
    // The pixels start after the 14 and 40 bytes of the two headers and the colour table: at 54
    // for the red bitmap and at 62 for the white one. The whole files are 58 and 66 bytes long.
    const uint32_t offset = uint32_t(54 + table.size());
    return "BM" + Long(uint32_t(offset + pixels.size())) + Long(0) + Long(offset) + Long(40) + Long(1) + Long(1) +
           Word16(1) + Word16(mono ? 1 : 24) + Long(0) + Long(uint32_t(pixels.size())) + Long(0) + Long(0) +
           Long(mono ? 2 : 0) + Long(0) + table + pixels;
}

// An image-table section of one phase of one pixel: hot spot, width, mask flag and the long hot
// spot after the record as given.
std::string OnePhaseImage(const std::string& hotSpot, char width = 1, bool mask = true,
                          const std::string& longForm = "")
{
    // The six leading bytes are the number of phases, two for the hot spot, the width, a 1 and the
    // mask flag. With a mask the section has 6 + 58 + 66 = 130 bytes. The long form goes between
    // this record and the bitmaps.
    return "\x01" + hotSpot + width + "\x01" + char(mask ? 1 : 0) + longForm + OnePixelBmp(false) +
           (mask ? OnePixelBmp(true) : "");
}

// The header's image-table offset set to the first section of tag 10.
std::string WithImageTable(std::string file)
{
    // Follows the chain from the first section at 53. A file without tag 10 comes back unchanged.
    for (uint32_t at = 53; at + 5 <= file.size();) {
        // The top byte is widened before the shift, because a value of 0x80 or more would not fit
        // into an int when moved up by 24.
        const uint32_t next = uint8_t(file[at]) | uint8_t(file[at + 1]) << 8 | uint8_t(file[at + 2]) << 16 |
                              uint32_t(uint8_t(file[at + 3])) << 24;
        // Bytes 49 to 52 are the last field of the header. With the image table as the first
        // section, they become Long(53).
        if (file[at + 4] == 10)
            return file.replace(49, 4, Long(at));
        // An offset that does not move forward would keep the loop going for ever.
        if (next <= at)
            break;
        at = next;
    }
    return file;
}

TEST(ProjectSession, DamagedImageTables)
{
    const std::string image = OnePhaseImage(std::string("\0\0", 2));
    // A variable's object that refers to the image table: 65 and then the number of the image,
    // counted from 1.
    const std::string first = std::string("\x65", 1) + Word16(1);
    struct Case {
        const char* name;
        std::string file;
        std::string shown;
    };
    // A table without phases is allowed and gives an image of size [0 0]. Refused are a number of
    // 0 or past the table, a table the header does not point to, 251 phases, a width that differs
    // from the bitmap's, and data cut short. The cut at 40 bytes falls inside the first bitmap,
    // and the last case has one of the four bytes of a long hot spot.
    const Case cases[] = {
        {"good", WithImageTable(ProjectFile({{10, image}, {6, Variable("v", first)}})), "[1 1]"},
        {"long hot spot",
         WithImageTable(
             ProjectFile({{10, OnePhaseImage(std::string("\x80\0", 2), 1, true, Word16(300) + Word16(0xFFFE))},
                          {6, Variable("v", first)}})),
         "[1 1]"},
        {"no mask",
         WithImageTable(
             ProjectFile({{10, OnePhaseImage(std::string("\0\0", 2), 1, false)}, {6, Variable("v", first)}})),
         "[1 1]"},
        {"no phases", WithImageTable(ProjectFile({{10, std::string(1, '\0')}, {6, Variable("v", first)}})), "[0 0]"},
        {"index 0", WithImageTable(ProjectFile({{10, image}, {6, Variable("v", "\x65" + Word16(0))}})), "26"},
        {"index past the table", WithImageTable(ProjectFile({{10, image}, {6, Variable("v", "\x65" + Word16(2))}})),
         "26"},
        {"no table", ProjectFile({{10, image}, {6, Variable("v", first)}}), "26"},
        {"251 phases", WithImageTable(ProjectFile({{10, "\xFB" + image.substr(1)}, {6, Variable("v", first)}})), "26"},
        {"width unlike the bitmap",
         WithImageTable(ProjectFile({{10, OnePhaseImage(std::string("\0\0", 2), 2)}, {6, Variable("v", first)}})),
         "26"},
        {"bitmap cut short", WithImageTable(ProjectFile({{10, image.substr(0, 40)}, {6, Variable("v", first)}})), "26"},
        {"hot spot cut short",
         WithImageTable(ProjectFile({{10, std::string("\x01\x80\0\x01\x01\x01\x2C", 7)}, {6, Variable("v", first)}})),
         "26"},
    };
    TSessionOptions options;
    std::vector<std::string> typed;
    std::vector<std::string> expected;
    int n = 0;
    for (const Case& c : cases) {
        const std::string name = "t" + std::to_string(n++);
        options.Files.push_back({"projects/" + name + ".lgp", c.file});
        // The catch covers both the load and the look at the image, so a case shows either the
        // size or the error number.
        typed.push_back("catch \"error [loadlibrary \"" + name + " show imagesize :v] show first error");
        expected.push_back(c.shown);
    }
    // t1 is the second entry of cases, the one with the long hot spot, so this line depends on
    // their order. 0xFFFE comes back as -2.
    typed.push_back("loadlibrary \"t1 show hotspot :v");
    expected.push_back("[[300 -2]]");
    ExpectLines(typed, expected, options);
}

// A text box sized by its variable and a slider come back as boxes that follow their variables.
TEST(ProjectSession, BoxTurtlesAreKept)
{
    // Both boxes must give the same values before and after the load. The text hi [big] world has
    // 2 + 1 + 5 + 1 + 5 = 14 characters in one line, hence [14 1]. The 26 letters put into w after
    // the load give [26 1], so the box is still tied to its variable.
    const std::string look =
        "show (list getbox \"pp getbox \"size getbox \"bg getbox \"offset getbox \"margin getbox \"from getbox "
        "\"asize)";
    const std::vector<std::string> seen = {"[3 [0 0] 4 1 2 [0 0][14 1]]", "[6 [0 0] 7 0 0 [10 50][19 1]]"};
    ExpectLines({"make \"w [hi [big] world] (maketurtle \"w) tell \"w setboxmode \"true",
                 "setbox [pp 3 bg 4 offset 1 margin 2]", "make \"s 40 (maketurtle \"s) tell \"s setboxmode \"true",
                 "setbox [pp 6 from [10 50]]", "tell \"w " + look, "tell \"s " + look, "savelibrary \"boxes", "erall",
                 "loadlibrary \"boxes", "tell \"w " + look, "tell \"s " + look,
                 "tell \"w make \"w \"abcdefghijklmnopqrstuvwxyz show getbox \"asize"},
                {seen[0], seen[1], "? loadlibrary \"boxes", seen[0], seen[1], "[26 1]"});
}

// A file that cannot be opened gives an empty array, for which IconPayload returns an empty
// payload; the caller's check then fails on its own.
QByteArray HomeFile(const QTemporaryDir& home, const char* name)
{
    QFile file(home.filePath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The payload of the section directly after the header when its tag is 8.
QByteArray IconPayload(const QByteArray& file)
{
    // The first section's tag is at 53 + 4 = 57 and its payload begins at 58, so a shorter file
    // has nothing to read.
    if (file.size() < 58 || file[57] != 8)
        return {};
    // Three of the four offset bytes are enough for files below 16 MB.
    const auto next = uint32_t(uint8_t(file[53]) | uint8_t(file[54]) << 8 | uint8_t(file[55]) << 16);
    return file.mid(58, qsizetype(next) - 58);
}

// A project saved from the File menu carries its own icon, else a picture of the page.
TEST(ProjectSession, IconsAreKept)
{
    QTemporaryDir home;
    TSessionOptions options;
    options.Home = home.path().toStdString();
    // Two images, each a colour bitmap followed by its mask.
    const std::string icon = OnePixelBmp(false) + OnePixelBmp(true) + OnePixelBmp(false) + OnePixelBmp(true);
    // badicon keeps 70 bytes of the icon: the whole first bitmap of 58 and a piece of the mask.
    options.Files = {{"projects/own.lgp", ProjectFile({{8, icon}, {6, Variable("v", "\x01x")}})},
                     {"projects/badicon.lgp", ProjectFile({{8, icon.substr(0, 70)}, {6, Variable("v", "\x01y")}})},
                     {"projects/noicon.lgp", ProjectFile({{6, Variable("v", "\x01z")}})}};
    // own is opened, changed and saved, and must keep its icon byte for byte. noicon is opened
    // straight after own and saved, so it must get a picture of the page and not the icon of the
    // project before it. In the last part erall comes after own is opened; F2 then asks for a
    // name, and plain gets a page picture as well.
    const TSessionResult result = RunSession({"setgs [400 300] setbg 4",
                                              "@@set 1152 thumb",
                                              "@@menu 212",
                                              "@@set 1152 own",
                                              "@@key Shift+F3",
                                              "make \"w 1",
                                              "@@key F2",
                                              "@@set 1152 badicon",
                                              "@@key Shift+F3",
                                              "print \"damaged",
                                              "@@set 1152 own",
                                              "@@key Shift+F3",
                                              "@@set 1152 noicon",
                                              "@@key Shift+F3",
                                              "make \"q 1",
                                              "@@key F2",
                                              "@@menu 210",
                                              "@@set 1152 own",
                                              "@@key Shift+F3",
                                              "erall",
                                              "@@set 1152 plain",
                                              "@@key F2",
                                              "print \"finished"},
                                             options);
    const std::string& t = result.Transcript;
    const size_t damaged = t.find("[dialog Error]  cannot use the file");
    const size_t after = t.find("\ndamaged\n");
    const size_t erall = t.find("? erall");
    // If the dialog is missing, find gives npos, the largest value, and this check fails too.
    EXPECT_LT(damaged, after) << t;
    EXPECT_LT(erall, t.find("[dialog Save as]", erall)) << t;
    EXPECT_NE(t.find("\nfinished\n"), std::string::npos) << t;
    const QByteArray thumb = IconPayload(HomeFile(home, "projects/thumb.lgp"));
    const QImage picture = QImage::fromData(thumb, "BMP");
    ASSERT_EQ(picture.size(), QSize(32, 32));
    // The page's background was set to colour 4, so a dot of its small picture must be clearly
    // red, with no green in it.
    EXPECT_GT(qRed(picture.pixel(5, 5)), 150);
    EXPECT_EQ(qGreen(picture.pixel(5, 5)), 0);
    EXPECT_EQ(IconPayload(HomeFile(home, "projects/own.lgp")), QByteArray::fromStdString(icon));
    for (const char* name : {"projects/plain.lgp", "projects/noicon.lgp"})
        EXPECT_EQ(QImage::fromData(IconPayload(HomeFile(home, name)), "BMP").size(), QSize(32, 32)) << name;
}

// The panel's buttons, place and visibility come back with a project opened from the File menu;
// a library merged in leaves the panel alone.
TEST(ProjectSession, ButtonPanelIsKept)
{
    // An error shows only the start of a long file name: the folder is kept short, whatever
    // TMPDIR says, so that the cut file's whole name shows.
    QTemporaryDir home("/tmp/kp-XXXXXX");
    TSessionOptions options;
    options.Home = home.path().toStdString();
    // The payload opens two lists, has the word Up and ends without closing them, so the panel
    // cannot be read.
    options.Files = {{"projects/cut.lgp", ProjectFile({{9, "\x01\xFE\xFE\x02Up"}})}};
    // After menu 210 the buttons are gone, and opening shown brings back the buttons, place and
    // title. Button 1 then runs fd 20 and moves the turtle to [0 20]. Loading lib must not bring
    // in [Other]. hidden was saved with the panel put away, so its button 2 cannot be pressed.
    // butlast leaves out the third button, an image, which is looked at through imagesize.
    ExpectLines({"setbuttons (list [Up [fd 20]] [Turn [rt 45]] (list getimage [1 1 1 1])) showbuttons",
                 "setbuttonssize [10 20 200 100 [My panel]]",
                 "show butlast buttons show buttonssize show imagesize first (buttons 3)",
                 "@@set 1152 shown",
                 "@@menu 212",
                 "hidebuttons",
                 "@@set 1152 hidden",
                 "@@menu 212",
                 "setbuttons [[Other]] savelibrary \"lib",
                 "@@menu 210",
                 "show buttons",
                 "@@set 1152 shown",
                 "@@key Shift+F3",
                 "show butlast buttons show buttonssize show imagesize first (buttons 3)",
                 "@@button 1 left",
                 "show pos",
                 "loadlibrary \"lib",
                 "show butlast buttons",
                 "@@set 1152 hidden",
                 "@@key Shift+F3",
                 "@@button 2 left",
                 "print \"hidden",
                 "@@set 1152 cut",
                 "@@key Shift+F3",
                 "print \"cut"},
                {"[[[Up][fd 20]][[Turn][rt 45]]]", "[10 20 200 100 [My panel]]", "[]", "[[[Up][fd 20]][[Turn][rt 45]]]",
                 "[10 20 200 100 [My panel]]", "[0 20]", "[[[Up][fd 20]][[Turn][rt 45]]]", "[button 2 unavailable]",
                 "hidden",
                 "[dialog Error]  cannot use the file " + home.filePath("projects").replace('/', '\\').toStdString() +
                     "\\cut.lgp It cannot be opened or read.",
                 "cut"},
                options);
}

// The reverse of Long. It does not check the range, so the caller makes sure that four bytes can
// be read at this place.
uint32_t LongAt(const QByteArray& file, qsizetype at)
{
    // The bytes go through uint8_t first; a signed char of 0x80 or more would otherwise spread its
    // sign into the higher bytes.
    return uint32_t(uint8_t(file[at])) | uint32_t(uint8_t(file[at + 1])) << 8 | uint32_t(uint8_t(file[at + 2])) << 16 |
           uint32_t(uint8_t(file[at + 3])) << 24;
}

// The order of a whole project's sections: icon, information and page picture after the header,
// the image table next, the sections that refer to it, the end at the end of the file.
TEST(ProjectSession, SectionsOfAWholeProject)
{
    QTemporaryDir home;
    TSessionOptions options;
    options.Home = home.path().toStdString();
    // The project needs one item for each kind of section: an image in a variable and in a
    // property list, a procedure, a turtle, a button and a drawn page.
    ExpectLines({"setgs [64 64] cs fd 5 make \"g getimage [1 1 1 1] define \"p [[] [fd 1]] pprop \"l \"k :g",
                 "(maketurtle \"t) setbuttons [[Go [fd 1]]]", "@@set 1152 whole", "@@menu 212", "print \"saved"},
                {"saved"}, options);
    const QByteArray file = HomeFile(home, "projects/whole.lgp");
    ASSERT_GT(file.size(), 53);
    std::string tags;
    uint32_t firstImage = 0;
    // The header has the same form as a section, with its next offset first and its tag at byte 4,
    // so the walk can start at 0 and reports it as tag 1.
    uint32_t at = 0;
    for (;;) {
        // Offset and tag take 5 bytes, which must lie inside the file before they are read.
        ASSERT_LE(at + 5, uint32_t(file.size()));
        const uint32_t next = LongAt(file, at);
        const int tag = uint8_t(file[at + 4]);
        if (tag == 10 && firstImage == 0)
            firstImage = at;
        // Neighbouring sections with the same tag count once. With a single tag so far, rfind
        // gives npos, and npos + 1 is 0, so the whole string is compared.
        if (tags.empty() || tags.substr(tags.rfind(' ') + 1) != std::to_string(tag))
            tags += (tags.empty() ? "" : " ") + std::to_string(tag);
        if (tag == 0) {
            EXPECT_EQ(next, at + 5);
            EXPECT_EQ(next, uint32_t(file.size()));
            break;
        }
        // Each offset has to lead forward, which also makes sure that the loop ends.
        ASSERT_GT(next, at);
        at = next;
    }
    EXPECT_EQ(tags, "1 8 2 3 10 5 6 7 4 9 0");
    // The header must point to the first section of tag 10, even if more of them follow.
    EXPECT_EQ(LongAt(file, 49), firstImage);
    // 0x7FE has bits 1 to 10 set, one for each tag in the list above apart from the end section.
    // The upper half of the mask is left out of the comparison.
    EXPECT_EQ(LongAt(file, 5) & 0xFFFF, 0x7FEu);
}

// Saving a project again keeps the numbered pictures stored after its end.
TEST(ProjectSession, SavingKeepsNumberedPictures)
{
    // The second savelibrary writes the project anew with x in it. Afterwards picture 2 still
    // gives green at [15 0] and picture 1 red at [0 15], and the library itself brings the new x.
    ExpectLines({"savelibrary \"pic", "setgs [200 100] setpc 4 fd 30", "savescreen \"#1pic", "cs setpc 2 rt 90 fd 40",
                 "savescreen \"#2pic", "cs make \"x 2 savelibrary \"pic", "erall", "loadscreen \"#2pic",
                 "pu setpos [15 0] show dotcolour", "loadscreen \"#1pic", "pu setpos [0 15] show dotcolour",
                 "loadlibrary \"pic", "show :x"},
                {"2", "4", "? loadlibrary \"pic", "2"});
}

}  // namespace

}  // namespace kestrando

/*
 * Tests where printing goes and where reading comes from: files, the clipboard, variables, a box
 * turtle, or the console with its queued lines and keys. A redirection made by printto or readfrom
 * outlasts the line that made it, so a test can spread over several runs, until an empty list or,
 * for a file, reading past the end closes it. ReadFromMode and PrintToMode are 0 when nothing is
 * redirected. Results are checked by what reaches the window or the target and by error numbers.
 */
#include "text_io_fixture.h"

#include "interpreter/io/text_files.h"

namespace kestrando {

namespace text_io_test {
namespace {

TEST_F(TextIOTest, PrinttoWritesLinesThatReadfromReadsBack)
{
    EXPECT_EQ(Run("printto \"out print [a b] show [c] type \"d printto []"), 0);
    // type writes no line end, so the file closes with a bare d; readlist must still give it as a
    // line.
    EXPECT_EQ(ReadBytes(Project() / "out.lgo"), "a b\r\n[c]\r\nd");
    EXPECT_EQ(Output("printto []"), "");

    EXPECT_EQ(Output("readfrom \"out print readlist print readlist print eof?"), "a b\r\n[c]\r\nfalse\r\n");
    EXPECT_EQ(Output("show readlist print eof?"), "[d]\r\ntrue\r\n");
    // Reading past the end closes the file and goes back to the keyboard.
    EXPECT_EQ(Output("show readlist"), "[]\r\n");
    EXPECT_EQ(ReadFromSourceFile(), nullptr);
    EXPECT_EQ(ReadFromMode, 0);
    console.lines.push_back("typed");
    EXPECT_EQ(Output("show readlist"), "[typed]\r\n");
}

TEST_F(TextIOTest, ReadingAcceptsEveryLineEndAndStopsAtCtrlZ)
{
    struct Case {
        const char* bytes;
        const char* lines;
    };
    // The literal with \x1a is split because the b after it would be taken as another hex digit.
    const Case cases[] = {
        {"a\r\nb\r\n", "[a][b]"},
        {"a\nb", "[a][b]"},
        {"a\rb\r", "[a][b]"},
        {"a\r\n\r\nb", "[a][][b]"},
        {"a\x1a"
         "b\r\nc",
         "[a]"},
        {"", ""},
    };
    for (const Case& c : cases) {
        WriteBytes(Project() / "in.lgo", c.bytes);
        ASSERT_EQ(Run("readfrom \"in"), 0);
        std::string lines;
        for (int n = 0; n < 5 && Output("print eof?") == "false\r\n"; ++n) {
            const std::string line = Output("show readlist");
            lines += line.substr(0, line.size() - 2);
        }
        EXPECT_EQ(lines, c.lines) << c.bytes;
    }
}

TEST_F(TextIOTest, ReadcharFromFileGivesStoredCharactersThenCtrlZ)
{
    WriteBytes(Project() / "in.lgo", "ab\r\n");
    // readchar gives the stored line end as 13 and 10, not turned into one character, and 26 once
    // the data is used up.
    EXPECT_EQ(Output("readfrom \"in print ascii readchar print ascii readchar print ascii readchar "
                     "print ascii readchar print ascii readchar"),
              "97\r\n98\r\n13\r\n10\r\n26\r\n");
}

TEST_F(TextIOTest, MissingFilesAreFileErrors)
{
    EXPECT_EQ(Run("readfrom \"nothing"), 1050);
    EXPECT_EQ(DatumText(), "nothing");
    EXPECT_EQ(ReadFromMode, 0);
    EXPECT_EQ(Run("printto \"nofolder\\\\x"), 282);
    EXPECT_EQ(PrintToMode, 0);
    EXPECT_EQ(Run("readfrom []"), 0);
    EXPECT_EQ(Run("readfrom \""), 1026);
    EXPECT_EQ(Run("printto [a]"), 2050);
}

TEST_F(TextIOTest, WriteErrorEndsTheRedirectionWithAFileError)
{
    if (!fs::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    // A file that takes no data: every write of it fails.
    fs::create_symlink("/dev/full", Project() / "full.lgo");
    // The text is held in a buffer, so its failure shows only when printto [] writes it out; until
    // then the redirection stays on.
    EXPECT_EQ(Run("printto \"full print \"hi"), 0);
    EXPECT_EQ(PrintToMode, 1);
    EXPECT_EQ(Run("printto []"), 282);
    EXPECT_EQ(DatumText(), "full");
    EXPECT_EQ(PrintToMode, 0);

    // A write that fails while printing ends the redirection at once.
    EXPECT_EQ(Run("printto \"full repeat 3000 [type \"abcdefghijklmnopqrstuvwxyz]"), 282);
    // The 78000 letters do not fit in the buffer, so this time the failure comes from type inside
    // the repeat.
    EXPECT_EQ(PrintToMode, 0);
    EXPECT_EQ(PrintToSinkFile(), nullptr);
    EXPECT_EQ(Output("print \"after"), "after\r\n");
}

TEST_F(TextIOTest, ClipboardRedirections)
{
    console.clipboard = "before";
    // With nothing printed the clipboard must not be written at all, or the old text would be
    // lost.
    EXPECT_EQ(Run("printto \"clipboard printto []"), 0);
    EXPECT_EQ(console.clipboard, "before");
    EXPECT_EQ(console.clipboardWrites, 0);

    EXPECT_EQ(Run("printto \"CLIPBOARD print \"hi printto []"), 0);
    EXPECT_EQ(console.clipboard, "hi\r\n");

    console.clipboard = "x y\r\nz";
    EXPECT_EQ(Output("readfrom \"clipboard show readlist show readlist print eof?"), "[x y]\r\n[z]\r\ntrue\r\n");
    EXPECT_EQ(Run("readfrom []"), 0);
    // The temporary files of the bridge are gone.
    for (const auto& entry : fs::directory_iterator(fs::temp_directory_path()))
        EXPECT_NE(entry.path().filename().string().rfind("LGW", 0), 0u) << entry.path();
}

TEST_F(TextIOTest, ReadingFromAVariable)
{
    ASSERT_EQ(Run("make \"v [[a b] [] c]"), 0);
    // readword goes into inner lists. The first [] is the empty item and the last one the end of
    // the data; only eof? tells them apart.
    EXPECT_EQ(Output("readfrom \":v repeat 5 [show readword] print eof?"), "a\r\nb\r\n[]\r\nc\r\n[]\r\ntrue\r\n");
    EXPECT_EQ(Output("readfrom \":v repeat 4 [show readlist] print eof?"), "[a b]\r\n[]\r\n[c]\r\n[]\r\ntrue\r\n");
    ASSERT_EQ(Run("make \"w [[[a b] c] xyz]"), 0);
    // Each readchar takes up a whole item and answers its first character: the bracket for [a b],
    // then c, then x for xyz, whose other letters are skipped.
    EXPECT_EQ(Output("readfrom \":w type readchar type readchar type readchar print ascii readchar"), "[cx26\r\n");
    ASSERT_EQ(Run("make \"s \"word"), 0);
    EXPECT_EQ(Output("readfrom \":s show readlist show readlist print eof?"), "[word]\r\n[]\r\ntrue\r\n");
}

TEST_F(TextIOTest, ReadwordKeepsTheRestOfATypedLine)
{
    console.lines = {"x y z"};
    EXPECT_EQ(Output("show readword show readword show readlist"), "x\r\ny\r\n[z]\r\n");
    console.lines = {""};
    EXPECT_EQ(Output("show readword"), "\r\n");
}

TEST_F(TextIOTest, PrintFormsAndTextSettings)
{
    // print drops the outer brackets, show keeps them, and type adds neither blank nor line end,
    // so the empty print finishes its line.
    EXPECT_EQ(Output("(print [a b] \"c) (show [a b] \"c) (type \"a \"b) print []"), "a b c\r\n[a b] c\r\nab\r\n");
    EXPECT_EQ(Output("printline [a [b c] d]"), "a\r\nb c\r\nd\r\n");
    EXPECT_EQ(Run("setformat 21"), 6);
    EXPECT_EQ(DatumText(), "[0 20 21]");
    EXPECT_EQ(Run("settc 0"), 0);
    EXPECT_EQ(console.attr, 240);
    EXPECT_EQ(Run("setcursor [3 4]"), 0);
    EXPECT_EQ(Output("show cursor"), "[3 4]\r\n");
    EXPECT_EQ(Run("setcursor [3]"), 1538);
    EXPECT_EQ(Run("setcursor [81 1]"), 6);
    EXPECT_EQ(Run("setprompt \"abcdefghijklmnopqrstuvwxyz"), 0);
    EXPECT_EQ(Prompt, "abcdefghijklmnop");
    EXPECT_EQ(Run("setreadlistprompt [what now?]"), 0);
    EXPECT_EQ(ReadListPrompt, "what now?");
}

TEST_F(TextIOTest, BannerShowsTheVersion)
{
    EXPECT_EQ(VersionText, "1.1.048");
    PrintBanner();
    EXPECT_NE(console.written.find("1.1"), std::string::npos);
    EXPECT_EQ(console.written.find('@'), std::string::npos);
    EXPECT_EQ(Prompt, "? ");
}

TEST_F(TextIOTest, ReadkeyAnswersKeysAndSpecialKeys)
{
    console.keys = {65};
    EXPECT_EQ(Output("print readkey"), "65\r\n");
    // A 0 announces a special key, whose code follows and is answered as a negative number.
    console.keys = {0, 59};
    EXPECT_EQ(Output("print readkey"), "-59\r\n");
    // With 1 the waiting keys are thrown away up to the last, which is answered; with 0 all of
    // them go.
    console.keys = {1, 2, 3};
    EXPECT_EQ(Output("print (readkey 1)"), "3\r\n");
    console.keys = {7, 8};
    EXPECT_EQ(Output("(readkey 0) print key?"), "false\r\n");
    EXPECT_EQ(Run("(readkey 1 2)"), 17);
}

// Hands out a prepared queue of events; Front and PopFront need it not to be empty. With the
// origin at (200, 150), picture point (150, 100) gives x = 150 - 200 = -50 and y = 150 - 100 = 50.
class FakeMouse final : public TMouseEventSource {
public:
    std::deque<TMouseEvent> events;
    bool Empty() override { return events.empty(); }
    TMouseEvent Front() override { return events.front(); }
    void PopFront() override { events.pop_front(); }
    void Clear() override { events.clear(); }
    void ClearPressRecorded() override { }
    int32_t OriginX() override { return 200; }
    int32_t OriginY() override { return 150; }
};

TEST_F(TextIOTest, ReadkeyReportsAClickInACodeArea)
{
    FakeMouse mouse;
    MouseEvents = &mouse;
    ASSERT_EQ(Run("pprop \"codearea 1 [-100 100 0 0]"), 0);
    ClearCodeAreaCache();
    // Picture point (150, 100) is turtle point (-50, 50): inside area 1.
    mouse.events = {{0, 150, 100}, {1, 151, 100}, {2, 150, 100}};
    // One click is three events here, and readkey must take all of them, or the next readkey would
    // find the rest.
    EXPECT_EQ(Output("print readkey"), "1\r\n");
    EXPECT_TRUE(mouse.events.empty());
    // Outside every area the press itself is answered.
    mouse.events = {{0, 250, 100}};
    EXPECT_EQ(Output("print readkey"), "0\r\n");
    mouse.events = {{2, 250, 100}};
    EXPECT_EQ(Output("print readkey"), "-2\r\n");
    mouse.events = {{0, 250, 100}};
    EXPECT_EQ(Output("print key?"), "true\r\n");
}

TEST_F(TextIOTest, PrintingIntoABoxTurtle)
{
    BoxTurtleHooks.IsBoxTurtle = [](std::string_view name) { return name == "box"; };
    BoxTurtleHooks.ShowVariableInBox = [](std::string_view name) { return name == "box"; };
    EXPECT_EQ(Run("printto \":nobox"), 31);
    EXPECT_EQ(DatumText(), "nobox");
    ASSERT_EQ(Run("make \"box [] printto \":box type \"a type \"b print \"c"), 0);
    EXPECT_EQ(ValueOf("box"), "[[a b c]]");
    EXPECT_EQ(Run("print \"d show [e f] printline [g [h i]]"), 0);
    EXPECT_EQ(ValueOf("box"), "[[a b c][d][[e f]] g [h i]]");
    EXPECT_EQ(Run("printto []"), 0);

    // The 26th line drops the first; a readfrom of the box keeps its next line.
    ASSERT_EQ(Run("make \"box [] printto \":box repeat 25 [print repcount] printto []"), 0);
    ASSERT_EQ(Run("readfrom \":box make \"t readlist make \"t readlist"), 0);
    EXPECT_EQ(Run("printto \":box print 26 printto []"), 0);
    EXPECT_EQ(Output("show readlist"), "[3]\r\n");
}

}  // namespace
}  // namespace text_io_test

}  // namespace kestrando

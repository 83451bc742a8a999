/*
 * Runs Logo lines that load, list and save source files in the test's own project folder. Each
 * test typically writes a file, runs a line, and then looks at the error number, the text printed,
 * the variables left behind or the saved bytes. One workspace lasts through a test, so a second
 * load adds to what the first defined. SquareSource serves both as a file to load and as the exact
 * text that po and save must give back.
 */
#include "text_io_fixture.h"

namespace kestrando {

namespace text_io_test {
namespace {

constexpr const char* SquareSource = "to sq :size\r\n repeat 4 [fd :size rt 90]\r\nend\r\n\r\n";

TEST_F(TextIOTest, PoListsAProcedureInTheSourceForm)
{
    WriteBytes(Project() / "sq.lgo", SquareSource);
    ASSERT_EQ(Run("load \"sq"), 0);
    EXPECT_EQ(Output("po \"sq"), SquareSource);
    WriteBytes(Project() / "more.lgo", "to b\nend\nto a :x [2]\n print ~\n   :x\nend\n");
    ASSERT_EQ(Run("load \"more"), 0);
    // Titles come out in name order, although sq was loaded first and b stands before a in the
    // file.
    EXPECT_EQ(Output("pots"), "to a :x [2]\r\nto b\r\nto sq :size\r\n");
    // A body line read with a continuation is listed with it again.
    EXPECT_EQ(Output("po \"a"), "to a :x [2]\r\n print ~\r\n   :x\r\nend\r\n\r\n");
}

TEST_F(TextIOTest, PoOfVariablesAndErrors)
{
    ASSERT_EQ(Run("make \"v [a b] pprop \"w \"k \"x"), 0);
    EXPECT_EQ(Output("po [:v \"w]"), ":v is [a b]\r\nw k = x\r\n");
    struct Case {
        const char* line;
        uint16_t error;
    };
    const Case cases[] = {{"po \"nothing", 4}, {"po \":nothing", 3}, {"po \"\"v", 34}, {"po \"print", 267}};
    for (const Case& c : cases)
        EXPECT_EQ(Run(c.line), c.error) << c.line;
}

TEST_F(TextIOTest, LoadDefinesTheLastProcedureWithoutItsEnd)
{
    WriteBytes(Project() / "open.lgo", "make \"n 1\nto final\nprint \"x");
    // The file stops inside final and without a line end, yet its last line is kept as part of the
    // body.
    EXPECT_EQ(Run("load \"open"), 0);
    EXPECT_EQ(Output("final"), "x\r\n");
    EXPECT_EQ(ValueOf("n"), "1");
    EXPECT_FALSE(LoadingSource);
    EXPECT_EQ(SourceFile, nullptr);
}

TEST_F(TextIOTest, LoadStopsAtTheFirstError)
{
    WriteBytes(Project() / "inner.lgo", "make \"inner 1\n");
    WriteBytes(Project() / "outer.lgo", "make \"a 1\nload \"inner\nmake \"b 2\n");
    // A load inside a loading file is refused with 784. What ran before it stays, nothing from
    // inner.lgo takes effect, and the rest of outer.lgo is dropped.
    EXPECT_EQ(Run("load \"outer"), 784);
    EXPECT_EQ(ValueOf("a"), "1");
    EXPECT_EQ(ValueOf("inner"), "<none>");
    EXPECT_EQ(ValueOf("b"), "<none>");
    EXPECT_FALSE(LoadingSource);

    WriteBytes(Project() / "end.lgo", "make \"c 1\nend\nmake \"d 2\n");
    EXPECT_EQ(Run("load \"end"), 1040);
    EXPECT_EQ(ValueOf("c"), "1");
    EXPECT_EQ(ValueOf("d"), "<none>");

    EXPECT_EQ(Run("load \"absent"), 1050);
    EXPECT_EQ(DatumText(), NameFromOsPath(Project() / "absent.lgo"));
}

TEST_F(TextIOTest, DefinedMessagesOnlyForALoadTypedAtThePrompt)
{
    ReaderHost().runState = [] { return 2; };
    WriteBytes(Project() / "defs.lgo", "to one\nend\n");
    EXPECT_EQ(Output("load \"defs"), "one defined\r\n");
    ASSERT_EQ(Run("define \"loader [[] [load \"defs]]"), 0);
    EXPECT_EQ(Output("loader"), "");

    // At start-up the errors of the file are dropped.
    ReaderHost().runState = [] { return 0; };
    WriteBytes(Project() / "bad.lgo", "make \"e 1\nnosuchprocedure\nmake \"f 2\n");
    // The line reports no error, but loading still stops at the bad line, so f is never made.
    EXPECT_EQ(Run("load \"bad"), 0);
    EXPECT_EQ(ValueOf("e"), "1");
    EXPECT_EQ(ValueOf("f"), "<none>");
}

TEST_F(TextIOTest, LoadSetsLoadPathAndTheCompanionImage)
{
    fs::create_directories(Project() / "sub");
    WriteBytes(Project() / "sub" / "x.lgo", "");
    // The four backslashes are two in the Logo line, where the first quotes the second, so the
    // name is sub, one backslash and x.
    EXPECT_EQ(Run("load \"sub\\\\x"), 0);
    const std::string folder = NameFromOsPath(Project() / "sub");
    EXPECT_EQ(LoadPath, folder);
    EXPECT_EQ(LoadFileName, folder + "\\x.lgo");
    EXPECT_EQ(ImageFileName, folder + "\\x.lgw");
    EXPECT_EQ(Output("print loadpath \"sub"), folder + "\\sub\r\n");
    EXPECT_TRUE(WorkspaceModified);
}

TEST_F(TextIOTest, LoadFromTheClipboardKeepsTheLoadPath)
{
    console.clipboard = "make \"c 5\r\nto clip\r\nprint \"hi\r\nend\r\n";
    const std::string before = LoadPath;
    EXPECT_EQ(Run("load \"clipboard"), 0);
    EXPECT_EQ(ValueOf("c"), "5");
    EXPECT_EQ(Output("clip"), "hi\r\n");
    EXPECT_EQ(LoadPath, before);
    // TMPDIR points into this test's folder, so files of other tests are not seen here.
    for (const auto& entry : fs::directory_iterator(fs::temp_directory_path()))
        EXPECT_NE(entry.path().filename().string().rfind("LGW", 0), 0u) << entry.path();
}

TEST_F(TextIOTest, LoadingAUsersTmpFileKeepsIt)
{
    WriteBytes(Project() / "notes.tmp", "make \"t 1\n");
    EXPECT_EQ(Run("load \"notes.tmp"), 0);
    EXPECT_EQ(ValueOf("t"), "1");
    EXPECT_TRUE(fs::exists(Project() / "notes.tmp"));
    // notes.tmp has one line, so the second readlist runs past the end and closes the file;
    // closing must not delete it.
    EXPECT_EQ(Run("readfrom \"notes.tmp make \"r readlist make \"r readlist readfrom []"), 0);
    EXPECT_TRUE(fs::exists(Project() / "notes.tmp"));
}

TEST_F(TextIOTest, SaveWritesWhatLoadReadsBack)
{
    WriteBytes(Project() / "sq.lgo", SquareSource);
    ASSERT_EQ(Run("load \"sq"), 0);
    ASSERT_EQ(Run("make \"n 42 make \"w \"hello make \"l [a [b c] 1.5] pprop \"p \"colour \"red pprop \"p \"size 3"),
              0);
    ASSERT_EQ(Run("save \"all"), 0);
    const std::string saved = ReadBytes(Project() / "all.lgo");
    // Procedures come first, then variables in name order, then properties. Words get their quote
    // back so that the lines can be run again.
    EXPECT_EQ(saved, std::string(SquareSource) + "make \"l [a [b c] 1.5]\r\nmake \"n 42\r\nmake \"w \"hello\r\n"
                                                 "pprop \"p \"colour \"red\r\npprop \"p \"size 3\r\n");
    // Taken before erall, so that it can be compared with the listing of the reloaded workspace.
    const std::string listing = Output("po [sq :n :w :l \"p]");

    ASSERT_EQ(Run("erall"), 0);
    ASSERT_EQ(Run("load \"all"), 0);
    EXPECT_EQ(Output("po [sq :n :w :l \"p]"), listing);

    // append adds the named items at the end.
    ASSERT_EQ(Run("make \"extra [x] append \"all [:extra]"), 0);
    EXPECT_EQ(ReadBytes(Project() / "all.lgo"), saved + "make \"extra [x]\r\n");
    EXPECT_EQ(Run("append"), 7);
    EXPECT_EQ(Run("(append [x])"), 2050);
    EXPECT_EQ(Run("save \"nofolder\\\\x"), 282);
}

TEST_F(TextIOTest, SaveToTheClipboard)
{
    ASSERT_EQ(Run("make \"n 1 save \"clipboard"), 0);
    EXPECT_EQ(console.clipboard, "make \"n 1\r\n");
}

}  // namespace
}  // namespace text_io_test

}  // namespace kestrando

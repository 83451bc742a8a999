/*
 * Checks how the folder settings get their first values from the base folder and how the
 * language's path commands change, query and join them. The results are read both from the shared
 * settings and from printed text. Setters accept just folders that exist, so the tests create the
 * directories they need under the test root before running a line.
 */
#include "text_io_fixture.h"

#include "native/file_access.h"

namespace kestrando {

namespace text_io_test {
namespace {

TEST_F(TextIOTest, FoldersAreMadeFromTheBaseFolder)
{
    const std::string base = BaseFolder;
    EXPECT_EQ(ProjectFolder, base + "\\projects");
    EXPECT_EQ(ImageFolder, base + "\\images");
    EXPECT_EQ(LoadPath, ProjectFolder);
    // Without a screen folder pictures go to the project folder.
    EXPECT_EQ(PictureFolder, &ProjectFolder);
    EXPECT_EQ(Output("print (path \"screen)"), ProjectFolder + "\r\n");
    fs::create_directories(root / "screens");
    // The choice of picture folder is made here, so the new screens directory has no effect until
    // the paths are set up again.
    InitFolderPaths();
    EXPECT_EQ(PictureFolder, &ScreenFolder);
}

TEST_F(TextIOTest, SetpathCases)
{
    const std::string base = BaseFolder;
    fs::create_directories(root / "pics");
    fs::create_directories(root / "images");
    fs::create_directories(Project() / "games" / "games");
    // This name exists on disk but is a file, which setpath must refuse just like a missing name.
    WriteBytes(Project() / "plain", "not a folder");
    struct Case {
        const char* line;
        uint16_t error;
        const char* query;
        std::string folder;
    };
    // The rows run in order and build on each other. The first games leads from projects to
    // projects\games, the second from there to the games inside it. A percent sign stands for the
    // base folder. Rows with error 38 must leave the queried folder as the row before set it.
    const Case cases[] = {
        {"(setpath \"image \"..\\\\pics)", 0, "(path \"image)", base + "\\pics"},
        {"(setpath \"IMAGE \"%images)", 0, "(path \"image)", base + "\\images"},
        {"(setpath \"images \"..\\\\pics)", 0, "(path \"image)", base + "\\pics"},
        {"(setpath \"colour \"..\\\\pics)", 38, "(path \"image)", base + "\\pics"},
        {"setpath \"plain", 38, "path", base + "\\projects"},
        {"setpath \"missing", 38, "path", base + "\\projects"},
        {"setpath \"games", 0, "path", base + "\\projects\\games"},
        {"setpath \"games", 0, "path", base + "\\projects\\games\\games"},
        {"setpath \"%", 0, "path", base},
        {"(setpath \"screen \"%)", 0, "(path \"screen)", base},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(c.line), c.error) << c.line;
        EXPECT_EQ(Output(std::string("print ") + c.query), c.folder + "\r\n") << c.line;
    }
    // The datum names the input at fault: the unknown kind here, the path below.
    EXPECT_EQ(Run("(setpath \"colour \"x)"), 38);
    EXPECT_EQ(DatumText(), "colour");
    EXPECT_EQ(Run("setpath \"plain"), 38);
    EXPECT_EQ(DatumText(), "plain");
    // Too few inputs give error 7, too many give 17.
    EXPECT_EQ(Run("(setpath)"), 7);
    EXPECT_EQ(Run("(setpath \"a \"b \"c)"), 17);
    EXPECT_EQ(Run("(path \"a \"b)"), 17);
}

TEST_F(TextIOTest, FolderPatternsAreCutBackToTheirFolder)
{
    fs::create_directories(root / "x");
    // FolderExists changes the name passed to it: a trailing pattern or dot is cut off when the
    // folder is found, and a missing folder leaves the name as it was.
    std::string name = BaseFolder + "\\x\\*.*";
    EXPECT_TRUE(FolderExists(name, true));
    EXPECT_EQ(name, BaseFolder + "\\x");
    name = BaseFolder + "\\x\\.";
    EXPECT_TRUE(FolderExists(name, false));
    EXPECT_EQ(name, BaseFolder + "\\x");
    // Each root is copied into its own string because the call may shorten it.
    for (std::string drive : {"C:", "C:\\", "C:\\.", "\\."})
        EXPECT_TRUE(FolderExists(drive, false)) << drive;
    name = BaseFolder + "\\nothing\\*.*";
    EXPECT_FALSE(FolderExists(name, false));
    EXPECT_EQ(name, BaseFolder + "\\nothing\\*.*");
}

TEST_F(TextIOTest, LoadpathJoinsWithoutLookingAtTheDisk)
{
    // This test creates no folder named sub, yet the joined path is returned without an error.
    EXPECT_EQ(Output("print loadpath \"sub"), ProjectFolder + "\\sub\r\n");
    EXPECT_EQ(Output("print loadpath \""), ProjectFolder + "\r\n");
    EXPECT_EQ(Run("print loadpath [sub]"), 2050);
}

TEST_F(TextIOTest, GermanFolderSetters)
{
    fs::create_directories(root / "pics");
    // The setters below go by their second language names, so nothing after this would mean much
    // if loading failed.
    ASSERT_TRUE(LoadSecondLanguageNames());
    EXPECT_EQ(Run("setfp \"..\\\\pics"), 0);
    EXPECT_EQ(ImageFolder, BaseFolder + "\\pics");
    // A missing folder gives the same error 38 as with setpath.
    EXPECT_EQ(Run("setsp \"nothing"), 38);
}

}  // namespace
}  // namespace text_io_test

}  // namespace kestrando

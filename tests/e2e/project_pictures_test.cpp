/*
 * Checks how pictures are stored in project files and picture files, and how they come back. The
 * tests draw lines in known colours, save, clear the page, load, and then read single dots with
 * dotcolour to see which picture is on the page. A red line is colour 4, a green one 2, and an
 * empty spot gives 15. Sessions run in a temporary home folder, so the files they write stay apart
 * from other runs.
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

// Two numbered pictures of different pages: a red line up from home, then a green one right.
const std::vector<std::string> TwoPictures = {
    "savelibrary \"pic",  "setgs [200 100] setpc 4 fd 30",
    "savescreen \"#1pic", "cs setpc 2 rt 90 fd 40",
    "savescreen \"#2pic", "cs",
};

// The red line is 30 long and the green one 40, so [0 15] lies on the first and [15 0] on the
// second. Picture 2 therefore gives 15 and 2, picture 1 gives 4 and 15. With two pictures stored,
// loading #4 and saving #5 both end in error 26, and the file's size stays the same. A failed save
// to nothere must not create the file. After Shift+F3 has opened pic, "#2 without a name means
// that project.
TEST(ProjectPictures, NumberedPicturesAreStoredInTheProject)
{
    QTemporaryDir home;
    TSessionOptions options;
    options.Home = home.path().toStdString();
    std::vector<std::string> typed = TwoPictures;
    typed.insert(typed.end(), {
                                  "make \"size last first dir \"pic",
                                  "loadscreen \"#2pic",
                                  "pu setpos [0 15] show dotcolour setpos [15 0] show dotcolour",
                                  "loadscreen \"#1pic",
                                  "pu setpos [0 15] show dotcolour setpos [15 0] show dotcolour",
                                  "catch \"error [loadscreen \"#4pic] show first error",
                                  "catch \"error [savescreen \"#5pic] show first error",
                                  "show :size = last first dir \"pic",
                                  "catch \"error [savescreen \"#1nothere] show first error",
                                  "show file? \"nothere.lgp",
                                  "@@set 1152 pic",
                                  "@@key Shift+F3",
                                  "cs loadscreen \"#2",
                                  "pu setpos [15 0] show dotcolour",
                              });
    ExpectLines(typed, {"15", "2", "4", "15", "26", "26", "true", "26", "false", "2"}, options);
}

// Saving the page picture into pic fails with 26 while that project does not exist. Loading from
// plain, saved with nothing drawn, brings its page of 300 x 200 and an empty spot at [0 15]. The
// page size comes back with the picture: 400 x 400 turns into 300 x 200 again.
TEST(ProjectPictures, ThePagePictureOfAProject)
{
    QTemporaryDir home;
    TSessionOptions options;
    options.Home = home.path().toStdString();
    ExpectLines({"setgs [300 200] savelibrary \"plain", "setgs [200 100] setbg 1 setpc 4 fd 30",
                 "catch \"error [savescreen \"#pic] show first error", "loadscreen \"#plain", "show getgs",
                 "pu setpos [0 15] show dotcolour", "savelibrary \"pic", "pd home setpc 2 rt 90 fd 40",
                 "savescreen \"#pic", "cs setgs [400 400] loadscreen \"#pic", "show getgs",
                 "pu setpos [15 0] show dotcolour", "@@set 1152 pic", "@@key Shift+F3",
                 "pu setpos [15 0] show dotcolour"},
                {"26", "[300 200 1 0]", "15", "[300 200 1 0]", "2", "2"}, options);
}

// The same two menu commands, 201 to save and 200 to load, handle bitmap files and projects. The
// name proj has no ending and gets .lgp from the file type chosen in field 1136. Adding to a
// project that exists is asked about first, and after setlogo [save 0] the save command just
// beeps.
TEST(ProjectPictures, PictureCommandsOfTheFileMenu)
{
    QTemporaryDir home;
    TSessionOptions options;
    options.Home = home.path().toStdString();
    options.Files = {{"screens/bad.bmp", "BMjunk"}};
    // Messages show paths with backslashes, so the expected path is turned into that form.
    const std::string project = home.filePath("projects/proj.lgp").replace('/', '\\').toStdString();
    ExpectLines({"setgs [200 100] setpc 4 fd 30",
                 "@@set 1152 red",
                 "@@menu 201",
                 "show file? \"%screens\\\\red.bmp",
                 "cs",
                 "@@set 1152 red",
                 "@@menu 200",
                 "pu setpos [0 15] show dotcolour",
                 "@@menu 214",
                 "cs",
                 "@@menu 215",
                 "pu setpos [0 15] show dotcolour",
                 "savelibrary \"proj",
                 "@@set 1136 Projects (*.lgp)",
                 "@@set 1152 ..\\projects\\proj",
                 "@@menu 201",
                 "cs setgs [300 300]",
                 "@@set 1152 ..\\projects\\proj.lgp",
                 "@@menu 200",
                 "pu setpos [0 15] show dotcolour show getgs",
                 "@@set 1152 bad",
                 "@@menu 200",
                 "@@set 1152 ..\\projects\\none.lgp",
                 "@@menu 201",
                 "setlogo [save 0]",
                 "@@menu 201",
                 "print \"end"},
                {"true", "4", "4", "[dialog The file exists] Add the picture to the file " + project + "?", "4",
                 "[200 100 1 0]", "[dialog Error]  cannot use the file bad.bmp The picture cannot be loaded.",
                 "[dialog Picture not saved]  cannot use the file none.lgp It cannot be opened or read.", "[beep]",
                 "end"},
                options);
}

TEST(ProjectPictures, LoadPictureWithAutopathMovesThePictureFolder)
{
    QTemporaryDir home;
    TSessionOptions options;
    options.Home = home.path().toStdString();
    // The empty .keep file is there to make the folder sub exist before the picture is saved into
    // it.
    options.Files = {{"screens/sub/.keep", ""}};
    const std::string screens = home.filePath("screens").replace('/', '\\').toStdString();
    // Logo needs the backslash in sub\\x doubled, while the dialog's field takes it plain. The
    // first dialog still shows the screens folder; opening sub\x moves the folder, which the
    // second dialog shows before press 2 leaves it.
    ExpectLines({"setlogo [autopath 1]", "setpc 4 fd 30 savescreen \"sub\\\\x", "@@set 1152 sub\\x", "@@menu 200",
                 "@@press 2", "@@menu 200", "print \"end"},
                {"[dialog Picture] File name: Folder: " + screens + " Files of type:",
                 "[dialog Picture] File name: Folder: " + screens + "\\sub Files of type:", "end"},
                options);
}

}  // namespace

}  // namespace kestrando

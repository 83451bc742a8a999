/*
 * Checks how short names become full ones: relative to a folder, to BaseFolder through a leading
 * "%", and with a default extension.
 */
#include "native/file_names.h"

#include <gtest/gtest.h>

namespace kestrando {

TEST(ExpandFileName, Cases)
{
    BaseFolder = "C:\\L";
    struct Case {
        std::string name, folder, extension, expected;
    };
    // The extension is added when the last part has no dot, so "a.b\c" still gets one. A drive or
    // a leading backslash keeps the folder out. Each ".." removes one part: "..\..\y" under
    // C:\L\PROJECT gives C:\y. Runs of backslashes shrink to one and a trailing one goes.
    const Case cases[] = {
        {"x", "C:\\L\\PROJECT", ".lgo", "C:\\L\\PROJECT\\x.lgo"},
        {"..\\x", "C:\\L\\PROJECT", ".lgo", "C:\\L\\x.lgo"},
        {"x.txt", "C:\\L\\PROJECT", ".lgo", "C:\\L\\PROJECT\\x.txt"},
        {"a.b\\c", "C:\\L\\PROJECT", ".lgo", "C:\\L\\PROJECT\\a.b\\c.lgo"},
        {"C:x", "C:\\L\\PROJECT", ".lgo", "C:x.lgo"},
        {"\\x", "C:\\L\\PROJECT", ".lgo", "\\x.lgo"},
        {"%x", "C:\\L\\PROJECT", ".lgo", "C:\\L\\x.lgo"},
        {"x", "%\\PROJECT", "", "C:\\L\\PROJECT\\x"},
        {"..", "C:\\L\\PROJECT", "", "C:\\L"},
        {"", "C:\\", "", "C:"},
        {"..\\..\\y", "C:\\L\\PROJECT", "", "C:\\y"},
        {"sub\\\\\\z\\", "\\home\\ann", "", "\\home\\ann\\sub\\z"},
    };
    for (const Case& c : cases) {
        std::string name = c.name;
        ExpandFileName(name, c.folder, c.extension);
        EXPECT_EQ(name, c.expected) << c.name << " in " << c.folder;
    }
}

TEST(ExpandPictureFileName, NumberedAndPlainPictures)
{
    struct Case {
        std::string name, expected;
    };
    // Up to four digits after "#" stay in front and further ones are dropped, so "#123456x" keeps
    // "#1234" and expands "x". With nothing after the digits the name is unchanged. Names without
    // "#" use the second folder and .bmp.
    const Case cases[] = {
        {"#12game", "#12C:\\L\\PROJECT\\game.lgp"},
        {"#2", "#2"},
        {"#", "#"},
        {"#123456x", "#1234C:\\L\\PROJECT\\x.lgp"},
        {"sky", "C:\\L\\SCREEN\\sky.bmp"},
    };
    for (const Case& c : cases) {
        std::string name = c.name;
        ExpandPictureFileName(name, "C:\\L\\PROJECT", "C:\\L\\SCREEN");
        EXPECT_EQ(name, c.expected) << c.name;
    }
}

TEST(HasExtension, ComparesTheLastPartUpperCased)
{
    // The wanted extension must be passed in upper case; the name may be in either.
    EXPECT_TRUE(HasExtension("c:\\a\\x.lgo", ".LGO"));
    EXPECT_TRUE(HasExtension("notes.Tmp", ".TMP"));
    EXPECT_FALSE(HasExtension("c:\\a.lgo\\x", ".LGO"));
    EXPECT_FALSE(HasExtension("x.lgop", ".LGO"));
    EXPECT_FALSE(HasExtension("", ".LGO"));
}

}  // namespace kestrando

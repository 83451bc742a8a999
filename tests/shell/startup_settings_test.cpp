/*
 * Checks how the program path and the command line become startup settings. The path gives the
 * folder, the name and the defaults, the arguments then change them, and CompleteStartupFileName
 * works out the ini file last, since it depends on both. Paths are in the program's own form with
 * backslashes.
 */
#include "shell/startup_settings.h"

#include <gtest/gtest.h>

namespace kestrando {

namespace {

TStartupSettings Start(const std::string& path, const std::vector<std::string>& args)
{
    TStartupSettings s = StartupSettingsFromPath(path, "");
    ReadCommandLine(s, args);
    return s;
}

}  // namespace

TEST(StartupSettings, ProgramPathKeepsTheFolderCase)
{
    const auto s = StartupSettingsFromPath("\\Home\\Ann\\Logo\\Kestrando", "");
    EXPECT_EQ(s.ProgramFolder, "\\Home\\Ann\\Logo");
    EXPECT_EQ(s.ProgramName, "kestrando");
    EXPECT_EQ(s.BaseFolder, "\\Home\\Ann\\Logo");
    // A folder given as second argument takes the place of the one in the path.
    EXPECT_EQ(StartupSettingsFromPath("\\bin\\kestrando", "\\opt\\k").ProgramFolder, "\\opt\\k");
}

TEST(StartupSettings, ProgramNameEndingInBangRunsItsProject)
{
    const auto s = Start("\\apps\\Demo!", {});
    EXPECT_TRUE(s.ProjectRunMode);
    EXPECT_TRUE(s.FullScreenMode);
    EXPECT_FALSE(s.SingleInstance);
    // The name is put in lower case and loses its bang, while the folder stays as it is: Demo!
    // gives demo.lgp.
    EXPECT_EQ(s.ProjectFileName, "\\apps\\demo.lgp");
}

TEST(StartupSettings, Switches)
{
    struct Case {
        std::vector<std::string> args;
        bool run, full, open, stay, single;
        std::string project;
    };
    // Without a name, -R takes the program's own, \k\kestrando.lgp. Of two projects after -M the
    // first counts. A lone dash, an unknown switch and an empty argument change nothing.
    const Case cases[] = {
        {{"-R"}, true, true, false, false, false, "\\k\\kestrando.lgp"},
        // R and N: presentation mode clears StayAfterRun, as the rules are written.
        {{"-r", "-n"}, true, true, false, false, false, "\\k\\kestrando.lgp"},
        {{"-L", "house"}, false, false, true, false, true, "house"},
        {{"-X"}, false, false, false, false, false, ""},
        {{"-N"}, false, false, false, false, true, ""},
        {{"-M", "a.lgp", "b.lgp"}, true, false, false, false, false, "a.lgp"},
        {{"/home/ann/b.lgp"}, true, false, false, false, true, "/home/ann/b.lgp"},
        {{"-", "-Q", ""}, false, false, false, false, true, ""},
    };
    for (const Case& c : cases) {
        const auto s = Start("\\k\\kestrando", c.args);
        // Names the failing row by its first argument; front() must not be called on an empty
        // list.
        SCOPED_TRACE(c.args.empty() ? "" : c.args.front());
        EXPECT_EQ(s.ProjectRunMode, c.run);
        EXPECT_EQ(s.FullScreenMode, c.full);
        EXPECT_EQ(s.OpenProjectSwitch, c.open);
        EXPECT_EQ(s.StayAfterRun, c.stay);
        EXPECT_EQ(s.SingleInstance, c.single);
        EXPECT_EQ(s.ProjectFileName, c.project);
    }
    EXPECT_FALSE(Start("\\k\\kestrando", {"-S"}).SwitchSFlag);
    EXPECT_EQ(Start("\\k\\kestrando", {"-p"}).PrintAllowed, 0);
}

TEST(StartupSettings, StartupFileNames)
{
    struct Case {
        std::vector<std::string> args;
        std::string ini, base;
    };
    // A relative name is placed in the program folder, a missing extension becomes .ini and a
    // given one such as .cfg stays. A name ending in a backslash is a folder and gets
    // kestrando.ini. BaseFolder follows the folder of the ini file, so sub\start moves it to
    // \k\sub.
    const Case cases[] = {
        {{}, "\\k\\kestrando.ini", "\\k"},
        {{"Boot.INI"}, "\\k\\Boot.INI", "\\k"},
        {{"-Isub\\start"}, "\\k\\sub\\start.ini", "\\k\\sub"},
        {{"-I:other"}, "\\k\\other.ini", "\\k"},
        {{"-I\\etc\\logo\\"}, "\\etc\\logo\\kestrando.ini", "\\etc\\logo"},
        {{"-IC:\\logo\\my.cfg"}, "C:\\logo\\my.cfg", "C:\\logo"},
    };
    for (const Case& c : cases) {
        auto s = Start("\\k\\kestrando", c.args);
        CompleteStartupFileName(s);
        EXPECT_EQ(s.IniFileName, c.ini);
        EXPECT_EQ(s.BaseFolder, c.base);
    }
    auto presentation = Start("\\k\\kestrando", {"-R", "-Ix.ini"});
    CompleteStartupFileName(presentation);
    // In presentation mode no ini file is used, even when -I names one.
    EXPECT_EQ(presentation.IniFileName, "");
}

}  // namespace kestrando

/*
 * Checks the INI parser and the profile functions that look values up with a default. The fixture
 * points KESTRANDO_INTL at a temporary file, and ReloadProfile must follow each change of that
 * variable or of the file before a lookup.
 */
#include "native/ini_file.h"
#include "native/profile_strings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <unistd.h>

namespace kestrando {

TEST(IniFile, SectionsAndKeysIgnoreCase)
{
    // Mixed line ends and spaces around "=" are deliberate: the value must come out as "," without
    // a blank or a carriage return.
    const auto ini = TIniFile::Parse("; comment\r\n[Intl]\r\nsDecimal = ,\r\niTime=0\n[other]\nsDecimal=x\n");
    EXPECT_EQ(ini.Get("INTL", "sdecimal"), ",");
    EXPECT_EQ(ini.Get("intl", "ITIME"), "0");
    EXPECT_EQ(ini.Get("other", "sDecimal"), "x");
    EXPECT_FALSE(ini.Get("intl", "sTime"));
    EXPECT_FALSE(ini.Get("missing", "sDecimal"));
}

TEST(IniFile, FirstOfRepeatedKeysWins) { EXPECT_EQ(TIniFile::Parse("[a]\nk=1\nk=2\n").Get("a", "k"), "1"); }

class SystemProfile : public testing::Test {
protected:
    void SetUp() override
    {
        char name[] = "/tmp/kestrando-intl-XXXXXX";
        const int fd = mkstemp(name);
        ASSERT_GE(fd, 0);
        close(fd);
        path_ = name;
        setenv("KESTRANDO_INTL", name, 1);
        ReloadProfile();
    }
    void TearDown() override
    {
        // The variable goes before the reload, so that later tests do not keep the values of this
        // file.
        unsetenv("KESTRANDO_INTL");
        unlink(path_.c_str());
        ReloadProfile();
    }
    void Write(const char* text)
    {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the reload reads it.
        std::ofstream(path_) << text;
        ReloadProfile();
    }
    std::string path_;
};

TEST_F(SystemProfile, ReadsTheNamedFile)
{
    Write("[intl]\nsDecimal=,\niTLZero=0\n");
    EXPECT_EQ(GetProfileString("intl", "sDecimal", "."), ",");
    // The file holds 0 and the default is 1, so a zero entry must not be taken for a missing one.
    EXPECT_EQ(GetProfileInt("intl", "iTLZero", 1), 0);
    EXPECT_EQ(GetProfileInt("intl", "iTime", 1), 1);
    EXPECT_EQ(GetProfileString("intl", "sShortDate", "dd.mm.yyyy"), "dd.mm.yyyy");
}

TEST_F(SystemProfile, DecimalFollowsTheLocaleWithoutAnEntry)
{
    Write("[intl]\n");
    setenv("LC_ALL", "C", 1);
    // The empty default is not returned here: without an entry, sDecimal comes from the locale.
    // LC_ALL overrides the other locale variables, which makes the result independent of the
    // machine.
    EXPECT_EQ(GetProfileString("intl", "sDecimal", ""), ".");
    unsetenv("LC_ALL");
}

TEST(PrivateProfile, MissingFileOrKeyGivesTheDefault)
{
    EXPECT_EQ(GetPrivateProfileInt("demo", "PRINT", 1, "/nonexistent/demo.ini"), 1);
}

}  // namespace kestrando

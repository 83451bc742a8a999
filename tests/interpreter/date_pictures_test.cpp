/*
 * Checks the expansion of date and time pictures and the default pictures built from regional
 * settings. The fixture points KESTRANDO_INTL at a temporary file; Settings rewrites that file and
 * reloads the profile, so a test can switch regional conventions midway. An empty time picture
 * stands for the default one, which ties the two halves together.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

#include "interpreter/system/date_pictures.h"
#include "native/profile_strings.h"
#include "texts/ui_strings.h"

namespace kestrando {

namespace {

class DatePictures : public testing::Test {
protected:
    void SetUp() override
    {
        InitUiTexts();
        // mkstemp writes the final name over the X characters, so this must be a writable array.
        char name[] = "/tmp/kestrando-intl-XXXXXX";
        const int fd = mkstemp(name);
        ASSERT_GE(fd, 0);
        close(fd);
        path_ = name;
        setenv("KESTRANDO_INTL", name, 1);
        Settings("");
    }
    void TearDown() override
    {
        // Variable and file are gone before the reload, so later tests do not see these settings.
        unsetenv("KESTRANDO_INTL");
        unlink(path_.c_str());
        ReloadProfile();
    }
    void Settings(const std::string& keys)
    {
        // The temporary stream closes at the end of the statement, which puts the text on disk
        // before the reload. Opening it truncates the file, so keys from an earlier call do not
        // linger.
        std::ofstream(path_) << "[intl]\n" << keys;
        ReloadProfile();
    }
    std::string path_;
};

TEST_F(DatePictures, DateTokens)
{
    struct TCase {
        const char* picture;
        const char* text;
    };
    // 5 March 1996, a Tuesday.
    for (const TCase c : {TCase{"dd.mm.yyyy", "05.03.1996"},
                          {"d. mmmm yyyy", "5. March 1996"},
                          {"'day' dd", "day 05"},
                          {"dd''mm", "05'03"},
                          {"DDDD ddd", "Tuesday Tue"},
                          {"mmm yy y", "Mar 96 y"},
                          {"md", "35"},
                          {"'it''s' d", "it's 5"},
                          {"dd 'open", "05 open"},
                          {"", ""}}) {
        // Quoted text is copied, a doubled quote gives one quote, and an unclosed quote runs to
        // the end. A single y is no token and stays as it is. The last argument is the weekday,
        // with 2 for Tuesday.
        EXPECT_EQ(FormatDate(c.picture, 5, 3, 1996, 2), c.text) << c.picture;
    }
    EXPECT_EQ(FormatDate("yyyy", 1, 1, 95, 0), "1995");
    // Without the limit the 200 letters would produce a longer text.
    EXPECT_EQ(FormatDate(std::string(200, 'd'), 1, 1, 2000, 6).size(), PictureTextLimit);
}

TEST_F(DatePictures, TimeTokens)
{
    struct TCase {
        const char* picture;
        int hours, minutes, seconds, hundredths;
        const char* text;
    };
    // One or two h use the 12-hour clock, so 0 becomes 12 and 13 becomes 1; three or four use 24
    // hours. Parts given as -1 print as zero.
    for (const TCase c : {TCase{"hhhh:mm:ss.xx", 9, 5, 3, 40, "09:05:03.40"},
                          {"hhh:m:s.x", 9, 5, 3, 4, "9:5:3.4"},
                          {"hh h", 0, 0, 0, 0, "12 12"},
                          {"hh h", 13, 0, 0, 0, "01 1"},
                          {"HH:MM 'Uhr'", 17, 30, -1, -1, "05:30 Uhr"},
                          {"hhhh:mm", -1, -1, -1, -1, "00:00"}}) {
        EXPECT_EQ(FormatTime(c.picture, c.hours, c.minutes, c.seconds, c.hundredths, '.'), c.text) << c.picture;
    }
}

TEST_F(DatePictures, DefaultPicturesFollowTheRegionalSettings)
{
    EXPECT_EQ(DefaultTimePicture(9, 5, -1, -1, '.'), "hhhh:mm");
    EXPECT_EQ(FormatTime("", 9, 5, -1, -1, '.'), "09:05");
    EXPECT_EQ(DefaultTimePicture(9, 5, 3, 4, ','), "hhhh:mm:ss,xx");
    Settings("iTime=0\niTLZero=0\nsTime=:\ns1159=AM\ns2359=PM\n");
    // The day half is quoted because M would otherwise be read as a token.
    EXPECT_EQ(DefaultTimePicture(9, 5, -1, -1, '.'), "h:m 'AM'");
    EXPECT_EQ(FormatTime("", 9, 5, -1, -1, '.'), "9:5 AM");
    EXPECT_EQ(FormatTime("", 15, 4, -1, -1, '.'), "3:4 PM");
    Settings("iTLZero=0\nsTime=h\n");
    // The separator enters unquoted: hhh, h, m, h and s join into this picture.
    EXPECT_EQ(DefaultTimePicture(9, 5, 1, -1, '.'), "hhhhmhs");
}

}  // namespace

}  // namespace kestrando

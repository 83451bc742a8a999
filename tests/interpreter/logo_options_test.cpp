/*
 * Sets options with setlogo, reads them with logo, and checks the globals and hooks behind them.
 * Most tests go through Run and Show, so parsing and printing take part as well. Options live in
 * globals, and the rows of a table run one after another in the same session, so a row starts from
 * what the rows before it left.
 */
#include <cstdlib>
#include <fstream>

#include "native/profile_strings.h"
#include "primitive_fixture.h"

namespace kestrando {

namespace primitive_test {
namespace {

class LogoOptionsTest : public PrimitiveTest { };

TEST_F(LogoOptionsTest, SetAndRead)
{
    struct TCase {
        const char* line;
        const char* key;
        const char* answer;
    };
    // The key differs from the name set where two names reach one option, as ftasten and fkeys do,
    // or where one option shows in another, as save16 0 gives 8 for maximagecolourbits. Answers
    // need not match what was typed: fkeys 5 reads as 1 while 12 stays 12, and format 1.7 reads as
    // 1.
    const TCase cases[] = {
        {"setlogo [beep 0 sound 0]", "beep", "0"},     {"setlogo [beep 0 sound 0]", "sound", "0"},
        {"setlogo [Sound 1]", "sound", "1"},           {"setlogo [fkeys 5]", "fkeys", "1"},
        {"setlogo [fkeys 12]", "fkeys", "12"},         {"setlogo [maxbmpcolorbits -8]", "maxbmpcolourbits", "8"},
        {"setlogo [save16 1]", "save16", "1"},         {"setlogo [save16 0]", "maximagecolourbits", "8"},
        {"setlogo [primitives 0]", "primitives", "0"}, {"setlogo [case 0]", "case", "0"},
        {"setlogo [ftasten 0]", "fkeys", "0"},         {"setlogo [decimal ,]", "decimal", ","},
        {"setlogo [ttcharset []]", "ttcharset", "1"},  {"setlogo [format 1.7]", "format", "1"},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(Run(c.line), 0) << c.line;
        EXPECT_EQ(Show(std::string("logo \"") + c.key), c.answer) << c.line;
    }
    // These two globals hold the opposite of their options: primitives 0 and case 0 above each
    // leave a 1 here.
    EXPECT_EQ(PrimitivesRedefinable, 1);
    EXPECT_EQ(IgnoreCase, 1);
    // The row with -8 answers 8; its sign is kept apart, in the lowest bit here.
    EXPECT_EQ(ColourBitsSigns & 1, 1);
}

TEST_F(LogoOptionsTest, StartValues)
{
    EXPECT_EQ(Show("logo \"save16"), "0");
    EXPECT_EQ(Show("logo \"state"), "11");
    EXPECT_EQ(Show("logo \"print"), "0");
    EXPECT_EQ(Show("logo \"colourbits"), "24");
    EXPECT_EQ(Show("logo \"picker"), "[]");
    // The state answer depends on this hook: it is 11 before the hook is set and 35 once it
    // answers 0.
    OptionHooks.RunState = [] { return 0; };
    EXPECT_EQ(Show("logo \"state"), "35");
}

TEST_F(LogoOptionsTest, RunOnlyModeFixesKeysAndClicks)
{
    OptionHooks.RunOnlyMode = [] { return true; };
    // The line succeeds although neither value is taken: fkeys stays at 12 despite the 0, and
    // rightclicks at 0 despite the 1.
    EXPECT_EQ(Run("setlogo [fkeys 0 rightclicks 1]"), 0);
    EXPECT_EQ(FunctionKeys, 12);
    EXPECT_EQ(RightClicks, 0);
}

TEST_F(LogoOptionsTest, WindowsHearOfTheirOptions)
{
    // Static, so that the lambda can write to it without a capture. 0xFF is neither option value,
    // so a hook that was not called would show.
    static uint8_t told = 0xFF;
    OptionHooks.SetHelpOption = [](uint8_t value) { told = value; };
    EXPECT_EQ(Run("setlogo [help 1]"), 0);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(HelpOption, 1);
    // Without a window the value is stored for it.
    EXPECT_EQ(Run("setlogo [stepping 1 picker [fd bk]]"), 0);
    EXPECT_EQ(SteppingOption, 1);
    EXPECT_EQ(Show("logo \"picker"), "[fd bk]");
}

TEST_F(LogoOptionsTest, Errors)
{
    CheckErrors({
        {"setlogo [beep 1 sound]", 3074, "[sound]"},
        {"setlogo [maxbmpcolourbits 16]", 2818, "16"},
        {"setlogo [decimal 5]", 2818, "5"},
        {"setlogo [decimal e]", 2818, "e"},
        {"setlogo [decimal ab]", 5122, "ab"},
        {"setlogo [nosuchoption 1]", 2818, "nosuchoption"},
        {"setlogo [beep 2]", 6, "[0 1 2]"},
        {"setlogo [state 1]", 2818, "state"},
        {"setlogo \"beep", 1538, "beep"},
        {"show logo \"secret", 2818, "secret"},
        {"setlogo [secret [nosuchprocedure]]", 4, "nosuchprocedure"},
    });
    // The pairs before the failing one stay set.
    BeepEnabled = 0;
    // BeepEnabled was 0 just before, so the 1 below can only come from the pair ahead of the
    // failing one.
    EXPECT_EQ(Run("setlogo [beep 1 sound]"), 3074);
    EXPECT_EQ(BeepEnabled, 1);
}

TEST_F(LogoOptionsTest, DecimalSeparatorReadsAndPrints)
{
    EXPECT_EQ(Run("setlogo [decimal ,]"), 0);
    EXPECT_EQ(DecimalSeparatorSet, 1);
    EXPECT_EQ(Show("3/2"), "1,5");
    // With the comma set, reading still takes the point as well: 1,5 and 1.5 add up to 3.
    EXPECT_EQ(Show("1,5 + 1.5"), "3");
}

TEST_F(LogoOptionsTest, SeparatorFromTheSystemSettings)
{
    const std::string path = ::testing::TempDir() + "prims_intl.ini";
    const char* previous = std::getenv("KESTRANDO_INTL");
    // The text is copied because setenv may invalidate previous, which later serves only to tell
    // whether the variable was set.
    const std::string saved = previous ? previous : "";
    for (const auto& [entry, separator] :
         {std::pair{"sDecimal=;", '.'}, std::pair{"sDecimal=,", ','}, std::pair{"sDecimal=5", '.'}}) {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // ReloadProfile runs.
        std::ofstream(path) << "[intl]\n" << entry << "\n";
        setenv("KESTRANDO_INTL", path.c_str(), 1);
        ReloadProfile();
        // Starts at 1 so that the 0 checked below shows that the empty list cleared it. Of the
        // three entries only the comma is taken; a semicolon or a digit gives the point.
        DecimalSeparatorSet = 1;
        EXPECT_EQ(Run("setlogo [decimal []]"), 0);
        EXPECT_EQ(DecimalSeparator, separator) << entry;
        EXPECT_EQ(DecimalSeparatorSet, 0);
    }
    if (previous)
        setenv("KESTRANDO_INTL", saved.c_str(), 1);
    else
        unsetenv("KESTRANDO_INTL");
    // Reloaded after the variable is restored, so later tests do not keep the temporary file's
    // settings.
    ReloadProfile();
}

TEST_F(LogoOptionsTest, SecretProcedures)
{
    // This must succeed before going on, since Symbol below needs a word that FindWord can find.
    ASSERT_EQ(Run("define \"p [[] [print 1]]"), 0);
    EXPECT_EQ(Run("setlogo [secret [p]]"), 0);
    EXPECT_TRUE(Symbol(FindWord("p")).Flags & SymbolSecret);
    EXPECT_EQ(Show("procs"), "[]");
}

}  // namespace
}  // namespace primitive_test

}  // namespace kestrando

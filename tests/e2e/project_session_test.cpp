#include "e2e_harness.h"

#include <gtest/gtest.h>

#include <QDir>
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

TSessionOptions ListingFolder()
{
    TSessionOptions options;
    options.Files = {{"projects/Notes.TXT", "12345"}, {"projects/my game.lgp", "1234"},
                     {"projects/a.b.lgp", "123"},     {"projects/README", "12"},
                     {"projects/.hidden.lgp", "1"},   {"projects/old.stuff/inner.lgp", ""}};
    return options;
}

TEST(ProjectSession, DirListsWholeNamesSorted)
{
    ExpectLines({"show dir \"*", "show (dir \"< \"*.txt)", "show (dir)", "show dir \"game",
                 "show dir \"old.stuff\\\\\\*", "show dir \"nothere\\\\\\*"},
                {"[[a.b.lgp 3][my game.lgp 4]]", "[[old.stuff 0][notes.txt 5]]",
                 "[[readme 2][a.b.lgp 3][my game.lgp 4][notes.txt 5]]", "[]", "[[inner.lgp 0]]", "[]"},
                ListingFolder());
}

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

}  // namespace

}  // namespace kestrando

#include "e2e_harness.h"

#include <gtest/gtest.h>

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

std::string Long(uint32_t n)
{
    return {char(n & 0xFF), char((n >> 8) & 0xFF), char((n >> 16) & 0xFF), char((n >> 24) & 0xFF)};
}

std::string Counted(const std::string& text) { return char(text.size()) + text; }

// A project of an information section (title, short text) and a startup that prints the word.
std::string Demo(const std::string& title, const std::string& shortText, const std::string& word)
{
    std::string settings(40, '\0');
    settings.replace(0, 4, "\x90\x01\x2C\x01");
    settings[9] = 3;
    settings[31] = char(240);
    const std::string startup = std::string(1, '\0') + Counted("startup") + "\xFE\xFE\xFF\xFE" + Counted("print") +
                                Counted("\"" + word) + "\xFF\xFF";
    std::string file = Long(53) + char(1) + std::string("\x24\x00\x00\x00", 4) + settings + Long(0);
    for (const auto& [tag, payload] : {std::pair{2, Counted(title) + Counted(shortText)}, std::pair{5, startup}})
        file += Long(uint32_t(file.size() + 5 + payload.size())) + char(tag) + payload;
    return file + Long(uint32_t(file.size() + 5)) + char(0);
}

TEST(FileDialogs, ListsAreWrittenAndChosenByText)
{
    TSessionOptions options;
    options.Files = {{"demos/turtle.lgp", Demo("Turtle race", "Race", "race")},
                     {"demos/spiral.lgp", Demo("Spirals", "Spirals", "spiral")},
                     {"demos/Games/snake.lgp", Demo("Snake", "Snake", "snake")},
                     {"demos/Games/pong.lgp", Demo("Pong", "", "pong")}};
    ExpectLines({"@@select 100 Games", "@@press 1", "@@set 100 Snake", "@@key F11", "@@set 100 Spirals", "@@key F11"},
                {"[dialog Demonstrations] ", "[list 100] Race | Spirals | Games", "[dialog stays open]",
                 "[list 100] pong | Snake | ..", "snake", "[list 100] Race | Spirals | Games", "spiral"},
                options);
}

}  // namespace

}  // namespace kestrando

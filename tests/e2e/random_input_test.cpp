#include "e2e_harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "interpreter/vocabulary/primitive_catalogue.h"
#include "interpreter/vocabulary/primitive_codes.h"

namespace kestrando {
namespace {

using enum TPrimitiveCode;

// Primitives left out of the random lines: bye and to, those that wait for the user or loop for as
// long as their inputs say, runprogram, and those not built yet that end the program.
constexpr TPrimitiveCode LeftOut[] = {Bye,     To,          Wait,        Repeat,      WaitUntil,   While,
                                      For,     Foreach,     ReadChar,    ReadKey,     Pause,       RunProgram,
                                      Dir,     EraseFile,   FileP,       LoadLibrary, SaveLibrary, SetButtons,
                                      Buttons, ShowButtons, HideButtons, Chooser};

std::vector<std::string> CatalogueWords()
{
    std::vector<std::string> words;
    for (const TCatalogueEntry& entry : PrimitiveCatalogue) {
        if (std::ranges::any_of(LeftOut, [&entry](TPrimitiveCode code) { return CodeOf(code) == entry.Code; }))
            continue;
        for (const uint8_t language : {uint8_t{0}, uint8_t{1}})
            for (std::string_view name : CatalogueNames(entry, language))
                words.emplace_back(name);
    }
    return words;
}

constexpr std::string_view Numbers[] = {"0",          "-1",         "1",       "2147483647", "-2147483648",
                                        "2147483648", "4294967296", "1e308",   "-1e308",     "1e4998",
                                        "1e-4998",    "1e4999",     "0.5",     "-0.0",       "99999999999999999999",
                                        "$7FFFFFFF",  "$FFFFFFFF",  "3.14159", "65535",      "-32768"};
constexpr std::string_view Letters[] = {"ä", "Öl", "straße", "€uro", "ÿ", "é", "Ω", "日本", "ß", "¿qué?"};
constexpr std::string_view Brackets[] = {"[", "]", "(", ")", "[]", "+", "-", "*", "/", "=", "<", ">"};

// A line of random tokens: catalogue names, brackets and operators, quoted words and variables,
// numbers near the limits and letters beyond ASCII. std::mt19937 is the same everywhere, and only
// its raw numbers are used, so a seed gives the same lines on every machine.
std::string RandomLine(std::mt19937& engine, const std::vector<std::string>& words)
{
    auto pick = [&engine](auto size) { return static_cast<size_t>(engine() % size); };
    std::string line;
    const size_t tokens = 1 + pick(12u);
    for (size_t n = 0; n < tokens; ++n) {
        if (!line.empty())
            line += ' ';
        const size_t kind = pick(20u);
        if (kind < 8)
            line += words[pick(words.size())];
        else if (kind < 11)
            line += Brackets[pick(std::size(Brackets))];
        else if (kind < 14)
            line += (pick(2u) ? "\"" : ":") + words[pick(words.size())];
        else if (kind < 18)
            line += Numbers[pick(std::size(Numbers))];
        else
            line += (pick(2u) ? "\"" : "") + std::string(Letters[pick(std::size(Letters))]);
    }
    return line;
}

std::vector<std::string> RandomLines(uint32_t seed)
{
    static const std::vector<std::string> words = CatalogueWords();
    std::mt19937 engine(seed);
    std::vector<std::string> lines;
    for (int n = 0; n < 25; ++n)
        lines.push_back(RandomLine(engine, words));
    return lines;
}

std::vector<uint32_t> Seeds()
{
    // scripts/random-input runs other seeds through this variable.
    if (const char* seed = std::getenv("KESTRANDO_RANDOM_SEED"))
        return {static_cast<uint32_t>(std::strtoul(seed, nullptr, 10))};
    return {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
}

// Lines of random tokens typed into the real program: none ends it, and a line after them still
// runs.
TEST(RandomInput, NoLineEndsTheProgram)
{
    for (uint32_t seed : Seeds()) {
        std::vector<std::string> typed = RandomLines(seed);
        // An empty line for a readlist still waiting, the redirections ended, then the last line.
        typed.insert(typed.end(), {"", "printto []", "readfrom []", "print \"alive"});
        const TSessionResult result = RunSession(typed);
        std::string script;
        for (const std::string& line : typed)
            script += line + "\n";
        EXPECT_FALSE(result.TimedOut) << "seed " << seed << "\n" << script;
        EXPECT_EQ(result.ExitCode, 0) << "seed " << seed << "\n" << script;
        const auto lines = result.Lines();
        // The prompt is the user's to change, so only the end of the echoed line is looked at.
        const auto last = std::find_if(lines.rbegin(), lines.rend(),
                                       [](const std::string& line) { return line.ends_with("print \"alive"); });
        EXPECT_TRUE(last != lines.rend() && last != lines.rbegin() && *std::prev(last) == "alive")
            << "seed " << seed << "\n"
            << script << "transcript:\n"
            << result.Transcript;
    }
}

}  // namespace
}  // namespace kestrando

/*
 * Checks the dialog that the playwave chooser opens: which instruction it answers for a chosen
 * file, and that listening leaves it open. Lines with @@ script the dialog and are typed before
 * the chooser line they serve. WithSounds lays out two sound folders filled with the short silent
 * wave from QuietWave.
 */
#include "e2e_harness.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kestrando {

namespace {

// An 8-bit mono wave of 11025 Hz, 100 ms of silence.
std::string QuietWave()
{
    auto little = [](std::string& out, uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out += char((value >> (8 * i)) & 0xFF);
    };
    const uint32_t frames = 1102;
    std::string wave = "RIFF";
    little(wave, 36 + frames, 4);
    wave += "WAVEfmt ";
    for (auto [value, bytes] : {std::pair{16u, 4}, {1u, 2}, {1u, 2}, {11025u, 4}, {11025u, 4}, {1u, 2}, {8u, 2}})
        little(wave, value, bytes);
    wave += "data";
    little(wave, frames, 4);
    // Samples of 8 bits are unsigned, so silence is the midpoint 0x80 and not 0.
    wave += std::string(frames, char(0x80));
    return wave;
}

TSessionOptions WithSounds()
{
    TSessionOptions options;
    options.RecordSound = true;
    options.Files = {
        {"sounds/chime.wav", QuietWave()}, {"sounds/two bells.wav", QuietWave()}, {"sounds2/gong.wav", QuietWave()}};
    return options;
}

}  // namespace

TEST(WaveChooser, TheChosenFileIsOneQuotedWord)
{
    // The count of 2 shows that the name with a space stays one word beside playwave. The
    // extension is dropped from the answers. A name without a file beeps and keeps the dialog
    // open, so a further press has to end it, and the answer is the empty list.
    const TSessionResult result =
        RunSession({"@@select 1120 chime.wav", "@@press 107", "show chooser \"playwave", "@@set 1152 two bells.wav",
                    "show count chooser \"playwave", "@@set 1152 ..\\sounds2\\gong.wav", "show chooser \"playwave",
                    "@@set 1152 nothing.wav", "@@press 107", "@@press 2", "show chooser \"playwave"},
                   WithSounds());
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_TRUE(ContainsInOrder(result.Lines(), {"[playwave \"chime]", "2", "[playwave \"%sounds2\\gong]", "[beep]",
                                                 "[dialog stays open]", "[]"}))
        << result.Transcript;
}

TEST(WaveChooser, ListenPlaysWithoutClosing)
{
    const TSessionResult result =
        RunSession({"@@set 1152 chime.wav", "@@press 112", "@@press 2", "show chooser \"playwave"}, WithSounds());
    EXPECT_TRUE(ContainsInOrder(result.Lines(), {"[dialog stays open]", "[]"})) << result.Transcript;
    EXPECT_TRUE(std::any_of(result.SoundLog.begin(), result.SoundLog.end(), [](const std::string& line) {
        // Only the ending async fits: a search for sync would accept both kinds of start.
        return line.find("wave start") != std::string::npos && line.ends_with("async");
    })) << result.Transcript;
}

}  // namespace kestrando

/*
 * Types Logo lines into whole sessions and checks the sound events that a recorder logs in virtual
 * milliseconds. Most tests fill a TSoundCase and hand it to ExpectSound, which runs the session,
 * compares the log as a whole and looks for the transcript lines in order. Recording supplies the
 * options with a generated wave file; some tests set environment entries that take the device or
 * the soundfont away. One test goes past the log and measures the pitch of the recorded samples.
 */
#include "e2e_harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace kestrando {

namespace {

struct TSoundCase {
    const char* name;
    std::vector<std::string> typed;
    std::vector<std::string> log;         // the whole recorder log: virtual ms and event
    std::vector<std::string> transcript;  // lines of the transcript, in order
};

std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const auto& line : lines)
        text += line + "\n";
    return text;
}

// Appends the lowest bytes of value, least significant first, as RIFF stores numbers: 11025
// (0x2B11) in four bytes becomes 11 2B 00 00.
void PutLittle(std::string& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out += char((value >> (8 * i)) & 0xFF);
}

// An 8-bit mono wave of 11025 Hz: a 440 Hz square wave of the milliseconds.
std::string DingWave(int ms)
{
    const uint32_t frames = uint32_t(11025 * ms / 1000);
    std::string wave = "RIFF";
    // The RIFF length leaves out its own first 8 bytes: 4 for WAVE, 24 for the fmt chunk and 8 for
    // the data header make 36, and each frame adds one byte.
    PutLittle(wave, 36 + frames, 4);
    wave += "WAVEfmt ";
    for (auto [value, bytes] : {std::pair{16u, 4}, {1u, 2}, {1u, 2}, {11025u, 4}, {11025u, 4}, {1u, 2}, {8u, 2}})
        PutLittle(wave, value, bytes);
    wave += "data";
    PutLittle(wave, frames, 4);
    // 440 Hz takes 880 half-waves a second, so f * 880 / 11025 numbers the half-wave and its
    // parity picks the level: frames 0 to 12 get 0x40, and frame 13 (11440 / 11025 = 1) is the
    // first 0xC0.
    for (uint32_t f = 0; f < frames; ++f)
        wave += char((f * 880 / 11025) % 2 ? 0xC0 : 0x40);
    return wave;
}

TSessionOptions Recording()
{
    TSessionOptions options;
    options.RecordSound = true;
    options.Files = {{"sounds/ding.wav", DingWave(300)}};
    return options;
}

void ExpectSound(const TSoundCase& c, const TSessionOptions& options = Recording())
{
    const TSessionResult result = RunSession(c.typed, options);
    EXPECT_FALSE(result.TimedOut) << c.name;
    EXPECT_EQ(result.ExitCode, 0) << c.name;
    // An extra event fails the case too, and an empty c.log demands silence.
    EXPECT_EQ(result.SoundLog, c.log) << c.name << "\ngot:\n" << Joined(result.SoundLog) << result.Transcript;
    EXPECT_TRUE(ContainsInOrder(result.Lines(), c.transcript)) << c.name << "\nwanted:\n"
                                                               << Joined(c.transcript) << "got:\n"
                                                               << result.Transcript;
}

// The left channel of the recorded 44.1 kHz stereo sound from one time to another.
std::vector<double> LeftChannel(const std::string& wav, int fromMs, int toMs)
{
    constexpr std::size_t header = 44;
    std::vector<double> samples;
    // 44.1 frames per millisecond in whole numbers: 100 ms starts at frame 4410. Dividing first
    // would leave 44 and lose the fraction.
    for (std::size_t f = std::size_t(fromMs) * 441 / 10; f < std::size_t(toMs) * 441 / 10; ++f) {
        const std::size_t at = header + f * 4;
        if (at + 2 > wav.size())
            break;
        // The bytes pass through uint8_t first because a negative char would spread its sign bits
        // over the high byte.
        samples.push_back(double(int16_t(uint16_t(uint8_t(wav[at])) | uint16_t(uint8_t(wav[at + 1]) << 8))));
    }
    return samples;
}

// The fundamental in hertz: the shortest lag from 1000 Hz down to 60 Hz whose autocorrelation
// comes within 10 % of the strongest.
double Fundamental(const std::vector<double>& samples)
{
    constexpr int shortest = 44100 / 1000;
    constexpr int longest = 44100 / 60;
    std::vector<double> scores(longest + 1);
    for (int lag = shortest; lag <= longest; ++lag)
        for (std::size_t i = 0; i + std::size_t(lag) < samples.size(); ++i)
            scores[std::size_t(lag)] += samples[i] * samples[i + std::size_t(lag)];
    const double strongest = *std::max_element(scores.begin(), scores.end());
    // The outermost lags are scored but not tried, so each tried lag has a scored neighbour on
    // both sides.
    for (int lag = shortest + 1; lag < longest; ++lag) {
        const double score = scores[std::size_t(lag)];
        // A periodic sound also matches itself at multiples of its period, so the strongest lag
        // may lie an octave too low. At 164.8 Hz the period is about 268 samples and 535 scores
        // nearly as high; the first peak near the maximum is 268.
        if (score >= 0.9 * strongest && score >= scores[std::size_t(lag) - 1] && score >= scores[std::size_t(lag) + 1])
            return 44100.0 / lag;
    }
    return 0;
}

}  // namespace

TEST(Sound, TonesOfThePlayLanguage)
{
    // A bare note lasts 60000 / tempo ms, 500 by default; T90 8C halves 667 to 333, and the dot in
    // 2D. turns 1000 into 1500. A rest logs nothing and shows only as a gap: after L8 C P the next
    // play starts at 500. Words act one by one, so the notes before a bad word have already
    // sounded when the error comes.
    const TSoundCase cases[] = {
        {"lengths and dots", {"play [D 16D 2D.]"}, {"0 tone 587 500", "500 tone 587 125", "625 tone 587 1500"}, {}},
        {"tempo", {"play [T90 8C T60 C]"}, {"0 tone 523 333", "333 tone 523 1000"}, {}},
        {"tempo change after every note",
         {"play (list \"T100 word \"T -20 \"C \"C \"C)"},
         {"0 tone 523 600", "600 tone 523 750", "1350 tone 523 1000"},
         {}},
        {"accidentals across octaves",
         {"play [O4 E# FB O0 GB O6 H#]"},
         {"0 tone 1397 500", "500 tone 1319 500", "1000 tone 93 500", "1500 tone 7902 500"},
         {}},
        {"rests and settings kept between plays",
         {"play [L8 C P]", "play [C R C]"},
         {"0 tone 523 250", "500 tone 523 250", "750 tone 523 500"},
         {}},
        {"empty inputs",
         {"play []", "(play \"C [] \"D)", "print \"quiet"},
         {"0 tone 523 500", "500 tone 587 500"},
         {"quiet"}},
        {"erall starts the settings again",
         {"play [O5 L8 C]", "erall", "play \"C"},
         {"0 tone 2093 250", "250 tone 523 500"},
         {}},
        {"ignored words", {"play [S SXYZ R9Q 64C 0C]"}, {"0 tone 523 31", "31 tone 523 500"}, {}},
        {"a bad word ends the tune", {"catch \"error [play [C 12D E]] show last error"}, {"0 tone 523 500"}, {"12D"}},
        {"a bad length word after a note",
         {"catch \"error [play [L16 C L3]] show last error"},
         {"0 tone 523 125"},
         {"L3"}},
        {"malformed words",
         {"catch \"error [play \"O7] show last error", "catch \"error [play \"T0] show last error",
          "catch \"error [play \"4] show last error", "catch \"error [play [[C]]] show last error",
          "play \"O6 play \"C"},
         {"0 tone 4186 500"},
         {"O7", "T0", "4", "[C]"}},
        {"sound pairs",
         {"(sound 300 150 [20 40])", "sound [440 100 880]", "(sound 440 [220 100])"},
         {"0 tone 300 150", "150 tone 37 40", "190 tone 440 100", "290 tone 220 100"},
         {}},
        {"an unmatched frequency",
         {"catch \"error [(sound 500 [600 100] 700)] show first error"},
         {"0 tone 600 100"},
         {"17"}},
        {"ranges",
         {"catch \"error [sound [440 0]] show last error", "catch \"error [wait 65536] show last error"},
         {},
         {"[1 65535 0]", "[1 65535 65536]"}},
    };
    // Each row runs in a session of its own, so its times start at 0 and no octave or tempo
    // reaches the next row.
    for (const TSoundCase& c : cases)
        ExpectSound(c);
}

TEST(Sound, WithoutADeviceToneAndNoteAreError5)
{
    TSessionOptions options;
    options.Environment = {{"KESTRANDO_SOUND", "none"}};
    const TSessionResult result = RunSession(
        {"catch \"error [sound [440 100]] show first error", "catch \"error [play \"C] show first error"}, options);
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_TRUE(ContainsInOrder(result.Lines(), {"5", "5"})) << result.Transcript;
}

TEST(Sound, MidiNotesOnTheSynthesizer)
{
    const TSessionResult result = RunSession({"play [I19 O1 E.]", "play \"G"}, Recording());
    // Instrument 19 is 0x13, and E of octave 1 is MIDI note 52, 0x34. The second play sends no
    // program change and its G is 0x37, so instrument and octave outlast the first play.
    const std::vector<std::string> log = {"0 midi C0 13", "0 midi 90 34 7F", "750 midi 80 34 7F", "750 midi 90 37 7F",
                                          "1250 midi 80 37 7F"};
    EXPECT_EQ(result.SoundLog, log) << Joined(result.SoundLog);
    // The font's organ has a rank an octave below; the flute shows the pitch itself.
    const TSessionResult flute = RunSession({"play [I73 O1 E.]"}, Recording());
    // Neighbouring semitones lie about 6 % apart, so 2 % still tells them apart. The window from
    // 100 to 700 ms stays inside the 750 ms note.
    EXPECT_NEAR(Fundamental(LeftChannel(flute.SoundPcm, 100, 700)), 164.8, 164.8 * 0.02);
}

// I129 is refused and D still sounds as a tone, so the failed word leaves the driver that I128
// chose.
TEST(Sound, InstrumentWords)
{
    ExpectSound({"back to the sound driver",
                 {"play [I0 C I128 C]", "catch \"error [play \"I129] show last error", "play \"D"},
                 {"0 midi C0 00", "0 midi 90 48 7F", "500 midi 80 48 7F", "500 tone 523 500", "1000 tone 587 500"},
                 {"I129"}});
}

TEST(Sound, WithoutASoundFontNotesAreTones)
{
    TSessionOptions options = Recording();
    options.Environment = {{"KESTRANDO_SOUNDFONT", "none"}};
    ExpectSound({"no font", {"play [I19 O1 E.]", "play [I100 C]"}, {"0 tone 165 750", "750 tone 131 500"}, {}},
                options);
}

TEST(Sound, WaveFiles)
{
    // A synchronous wave holds virtual time for its 300 ms; an asynchronous one takes none. Empty
    // items still count when the last one is determined, so ding in [[] ding []] is synchronous.
    // With sound off even the missing file raises no error.
    const TSoundCase cases[] = {
        {"all but the last synchronous",
         {"playwave [ding ding]"},
         {"0 wave start ding sync", "300 wave start ding async"},
         {}},
        {"the empty list stops", {"playwave \"ding", "playwave []"}, {"0 wave start ding async", "0 wave stop"}, {}},
        {"a wave word of play", {"play [Wding C]"}, {"0 wave start ding sync", "300 tone 523 500"}, {}},
        {"empty items are skipped",
         {"playwave [[] ding []]", "(playwave \"ding [[]])"},
         {"0 wave start ding sync", "300 wave start ding sync", "600 wave stop"},
         {}},
        {"a wave device of mci",
         {"show mci [open sounds\\\\ding.wav alias d]", "mci [play d wait]", "show mci [status d length]", "play \"C"},
         {"0 mci open sounds\\ding.wav alias d -> 1", "0 wave start ding.wav async", "300 mci play d wait",
          "300 mci status d length -> 300", "300 tone 523 500"},
         {"1", "300"}},
        {"a list item that is no word", {"catch \"error [playwave [[x]]] show last error"}, {}, {"[x]"}},
        {"a missing file", {"catch \"error [playwave \"nosuch] show first error"}, {}, {"2"}},
        {"sound off", {"setlogo [sound 0] sound [440 100] playwave \"nosuch play \"C print \"quiet"}, {}, {"quiet"}},
    };
    for (const TSoundCase& c : cases)
        ExpectSound(c);
}

}  // namespace kestrando

/*
 * Checks the mixer without a sound device by rendering blocks of interleaved 16-bit samples and
 * examining them. A tone and a wave are separate voices that add up, and each becomes inactive
 * once Render has used up its samples.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "media/audio_mixer.h"

namespace kestrando {
namespace {

// Frames of the left channel that are not silent.
std::size_t SoundingFrames(const std::vector<int16_t>& block)
{
    std::size_t n = 0;
    // Steps by whole frames, so index i is always a left sample.
    for (std::size_t i = 0; i < block.size(); i += MixChannels)
        n += block[i] != 0;
    return n;
}

TEST(AudioMixer, ToneLastsExactlyItsFramesAndEnds)
{
    TAudioMixer mixer;
    // 10 ms at 44100 frames a second is 441 frames; the block of 1000 leaves room for the silence
    // after it.
    mixer.StartTone(440, uint32_t(FramesOfMilliseconds(10)));
    std::vector<int16_t> block(1000 * MixChannels);
    mixer.Render(block);
    EXPECT_EQ(SoundingFrames(block), 441u);
    EXPECT_FALSE(mixer.ToneActive());
    EXPECT_TRUE(mixer.WaitToneEnd(std::chrono::steady_clock::now()));
}

TEST(AudioMixer, SquareWaveHasTheFrequency)
{
    TAudioMixer mixer;
    mixer.StartTone(441, 44100);
    std::vector<int16_t> block(44100 * MixChannels);
    mixer.Render(block);
    int rises = 0;
    // Counts steps from below to above zero, one per period. The first period may lack its step,
    // hence the tolerance of 1.
    for (std::size_t i = MixChannels; i < block.size(); i += MixChannels)
        rises += block[i - MixChannels] < 0 && block[i] > 0;
    EXPECT_NEAR(rises, 441, 1);
}

TEST(AudioMixer, ANewWaveReplacesTheOldAndStopEndsIt)
{
    TAudioMixer mixer;
    mixer.StartWave(std::vector<int16_t>(200, 100));
    mixer.StartWave(std::vector<int16_t>(20, 7));
    std::vector<int16_t> block(40);
    mixer.Render(block);
    // The replaced wave was longer than the block, so any mixing with it would spoil the sevens.
    EXPECT_EQ(std::count(block.begin(), block.end(), 7), 20);
    EXPECT_FALSE(mixer.WaveActive());
    mixer.StartWave(std::vector<int16_t>(20, 7));
    mixer.StopWave();
    EXPECT_FALSE(mixer.WaveActive());
}

TEST(AudioMixer, VoicesAddAndClip)
{
    TAudioMixer mixer;
    mixer.StartWave(std::vector<int16_t>(4, 32000));
    mixer.StartTone(100, 2);
    std::vector<int16_t> block(4);
    mixer.Render(block);
    // 32000 plus the tone exceeds the 16-bit range and must stay at the maximum instead of
    // wrapping to a negative value.
    EXPECT_EQ(block[0], 32767);
}

}  // namespace
}  // namespace kestrando

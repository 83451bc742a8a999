/*
 * Sums a square-wave tone, a sample buffer and the synthesizer into one 16-bit stereo stream.
 * Starting a voice only sets its state under the mutex; Render then uses that state up block by
 * block. Both voices share one condition variable, signalled when either runs out or is stopped,
 * and each wait rechecks its own voice.
 */
#include "media/audio_mixer.h"

#include <algorithm>

#include <fluidsynth.h>

namespace kestrando {

namespace {

constexpr int ToneAmplitude = 6000;

int16_t Clipped(int32_t v) { return int16_t(std::clamp(v, -32768, 32767)); }

}  // namespace

// Adding 500 before the division rounds to the nearest frame: 15 ms is 661.5 frames and gives 662.
uint64_t FramesOfMilliseconds(uint64_t ms) { return (ms * MixRate + 500) / 1000; }

void TAudioMixer::StartTone(uint16_t frequency, uint32_t frames)
{
    std::lock_guard lock(mutex_);
    // The phase step per frame, with 2^32 as one period: 441 Hz gives 42949672, so the phase wraps
    // about every 100 frames.
    toneStep_ = uint32_t((uint64_t(frequency) << 32) / MixRate);
    tonePhase_ = 0;
    toneFrames_ = frames;
}

void TAudioMixer::StartWave(std::vector<int16_t> samples)
{
    std::lock_guard lock(mutex_);
    wave_ = std::move(samples);
    wavePosition_ = 0;
}

void TAudioMixer::StopWave()
{
    {
        std::lock_guard lock(mutex_);
        wave_.clear();
        wavePosition_ = 0;
    }
    ended_.notify_all();
}

// Takes the mutex, so once this returns no Render still uses the previous synthesizer.
void TAudioMixer::SetSynth(fluid_synth_t* synth)
{
    std::lock_guard lock(mutex_);
    synth_ = synth;
}

bool TAudioMixer::ToneActive()
{
    std::lock_guard lock(mutex_);
    return toneFrames_ > 0;
}

bool TAudioMixer::WaveActive()
{
    std::lock_guard lock(mutex_);
    return wavePosition_ < wave_.size();
}

bool TAudioMixer::WaitToneEnd(std::chrono::steady_clock::time_point deadline)
{
    std::unique_lock lock(mutex_);
    return ended_.wait_until(lock, deadline, [this] { return toneFrames_ == 0; });
}

bool TAudioMixer::WaitWaveEnd(std::chrono::steady_clock::time_point deadline)
{
    std::unique_lock lock(mutex_);
    return ended_.wait_until(lock, deadline, [this] { return wavePosition_ >= wave_.size(); });
}

void TAudioMixer::StopTone()
{
    {
        std::lock_guard lock(mutex_);
        toneFrames_ = 0;
    }
    ended_.notify_all();
}

void TAudioMixer::Render(std::span<int16_t> out)
{
    const std::size_t frames = out.size() / MixChannels;
    bool ended = false;
    {
        std::lock_guard lock(mutex_);
        if (synth_) {
            synthBuffer_.assign(out.size(), 0);
            // Left and right go into the one buffer at offsets 0 and 1 with a stride of 2, which
            // gives the interleaving of out.
            fluid_synth_write_s16(synth_, int(frames), synthBuffer_.data(), 0, MixChannels, synthBuffer_.data(), 1,
                                  MixChannels);
        }
        for (std::size_t f = 0; f < frames; ++f) {
            int32_t tone = 0;
            if (toneFrames_ > 0) {
                tone = (tonePhase_ & 0x80000000u) ? -ToneAmplitude : ToneAmplitude;
                tonePhase_ += toneStep_;
                // The decrement stands first because || would skip it once ended is true.
                ended = --toneFrames_ == 0 || ended;
            }
            for (int c = 0; c < MixChannels; ++c) {
                const std::size_t i = f * MixChannels + std::size_t(c);
                int32_t sum = tone;
                if (synth_)
                    sum += synthBuffer_[i];
                if (wavePosition_ < wave_.size()) {
                    sum += wave_[wavePosition_++];
                    ended = ended || wavePosition_ == wave_.size();
                }
                // Voices can add up past 16 bits: 30000 + 6000 is held at 32767 instead of
                // wrapping negative.
                out[i] = Clipped(sum);
            }
        }
    }
    rendered_ += frames;
    if (ended)
        ended_.notify_all();
}

}  // namespace kestrando

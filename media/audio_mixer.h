#pragma once
// The mixer of the audio engine: one tone voice, one wave voice and the synthesizer, summed into
// 44.1 kHz 16-bit stereo. The audio thread renders while the main thread starts and stops voices;
// every member is guarded by the one mutex.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

struct _fluid_synth_t;

namespace kestrando {

constexpr int MixRate = 44100;
constexpr int MixChannels = 2;

// Frames in ms milliseconds at the mixing rate, rounded.
uint64_t FramesOfMilliseconds(uint64_t ms);

class TAudioMixer {
public:
    // A square wave of the frequency for exactly the frames.
    void StartTone(uint16_t frequency, uint32_t frames);
    // Interleaved stereo at the mixing rate; replaces a wave that plays.
    void StartWave(std::vector<int16_t> samples);
    void StopWave();
    // The synthesizer whose output is mixed in; nullptr for none. Not owned.
    void SetSynth(_fluid_synth_t* synth);

    bool ToneActive();
    bool WaveActive();
    // Blocks until the tone ended or the voice is idle, at most until the deadline; true when it ended.
    bool WaitToneEnd(std::chrono::steady_clock::time_point deadline);
    bool WaitWaveEnd(std::chrono::steady_clock::time_point deadline);
    // Drops the tone (the device stopped taking samples).
    void StopTone();

    // Fills interleaved stereo frames.
    void Render(std::span<int16_t> out);
    // Frames rendered so far: a sink that stops taking samples stops this count.
    uint64_t RenderedFrames() const { return rendered_; }

private:
    std::mutex mutex_;
    std::condition_variable ended_;
    // Tone voice: frames left; the phase turns once a period, its top bit is the half.
    uint32_t toneFrames_ = 0;
    uint32_t toneStep_ = 0;
    uint32_t tonePhase_ = 0;
    std::vector<int16_t> wave_;
    std::size_t wavePosition_ = 0;
    _fluid_synth_t* synth_ = nullptr;
    std::vector<int16_t> synthBuffer_;
    std::atomic<uint64_t> rendered_ = 0;
};

}  // namespace kestrando

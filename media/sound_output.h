#pragma once
// Where the mixer's sound goes for the run: the audio device, or the recorder that the test seam
// KESTRANDO_SOUND=FILE puts in its place.

#include <cstdint>
#include <memory>
#include <string_view>

#include "media/audio_mixer.h"

namespace kestrando {

class TSoundOutput {
public:
    virtual ~TSoundOutput() = default;
    TAudioMixer& Mixer() { return mixer_; }

    // Lets the tone or wave the mixer was given play to its end (ms long) without pumping; false
    // when the device stopped taking samples.
    virtual bool PlayToneOut(uint32_t ms) = 0;
    virtual bool PlayWaveOut(uint32_t ms) = 0;
    // Waits ms while pumping messages; a pending error ends the wait.
    virtual void PumpFor(uint32_t ms) = 0;
    // One event for the recorder's log; the device ignores it.
    virtual void Log(std::string_view) { }

protected:
    TAudioMixer mixer_;
};

// Waits ms on the clock while pumping messages; a pending error ends the wait.
void WaitPumping(uint32_t ms);

// The output, opened at the first call; nullptr when there is no audio device.
TSoundOutput* SoundOutput();

// The real device and the recorder; nullptr when they cannot be made.
std::unique_ptr<TSoundOutput> MakeAudioDevice();
std::unique_ptr<TSoundOutput> MakeSoundRecorder(std::string_view logFile);

}  // namespace kestrando

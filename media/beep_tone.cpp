/*
 * Plays one tone to its end by starting it in the mixer and then letting the output wait for it; a
 * missing output and a failed wait both end in ErrorCode.
 */
#include "media/beep_tone.h"

#include <algorithm>
#include <string>

#include "interpreter/base/error_codes.h"
#include "interpreter/base/error_state.h"
#include "media/sound_output.h"

namespace kestrando {

namespace {

constexpr uint16_t LowestFrequency = 37;

}  // namespace

void BeepTone(uint16_t frequency, uint16_t ms)
{
    // Raised before the log line, so a frequency of 0 is logged and played as 37.
    frequency = std::max(frequency, LowestFrequency);
    TSoundOutput* output = SoundOutput();
    if (!output) {
        ErrorCode = ResourceRefused;
        return;
    }
    output->Log("tone " + std::to_string(frequency) + " " + std::to_string(ms));
    output->Mixer().StartTone(frequency, uint32_t(FramesOfMilliseconds(ms)));
    if (!output->PlayToneOut(ms))
        ErrorCode = ResourceRefused;
}

}  // namespace kestrando

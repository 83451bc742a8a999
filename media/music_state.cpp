/*
 * Keeps the shared settings of the note language and works out note lengths and tone frequencies
 * from them.
 */
#include "media/music_state.h"

#include <algorithm>
#include <cmath>

namespace kestrando {

TMusicState MusicState;

void SetTempo(uint16_t tempo)
{
    MusicState.Tempo = tempo;
    const uint32_t half = tempo / 2u;
    // Milliseconds of a whole note at tempo 1. At 120 a whole note is 2000 ms and a quarter 500;
    // the tempo must not be 0.
    uint32_t whole = 240000;
    for (uint16_t& duration : MusicState.Durations) {
        duration = uint16_t(std::min<uint32_t>((half + whole) / tempo, 65535));
        whole /= 2;
    }
}

void ResetMusic()
{
    MusicState.Octave = 3;
    MusicState.DefaultLength = 4;
    MusicState.TempoChange = 0;
    SetTempo(120);
}

uint16_t ToneFrequency(unsigned octave, unsigned semitone)
{
    static const auto table = [] {
        std::array<std::array<uint16_t, 12>, 7> tones{};
        // Octave 2, semitone 10 makes the exponent 0, which is 440 Hz.
        for (unsigned o = 0; o < 7; ++o)
            for (unsigned s = 1; s <= 12; ++s)
                tones[o][s - 1] = uint16_t(std::lround(440.0 * std::exp2((12.0 * o + s - 34.0) / 12.0)));
        // The formula gives about 92.499 here and would round to 92.
        tones[0][6] = 93;
        return tones;
    }();
    return table[std::min(octave, 6u)][std::clamp(semitone, 1u, 12u) - 1];
}

}  // namespace kestrando

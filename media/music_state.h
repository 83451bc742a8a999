#pragma once
// The settings of the note language, kept from one play to the next for the whole run, and the
// tone table of its notes.

#include <array>
#include <cstdint>

namespace kestrando {

constexpr uint16_t SoundDriverInstrument = 128;

struct TMusicState {
    uint16_t Octave = 3;                          // 0 to 6
    uint16_t Tempo = 120;                         // quarter notes per minute
    uint16_t DefaultLength = 4;                   // 1, 2, 4 ... 64
    int32_t TempoChange = 0;                      // added to the tempo after every note
    std::array<uint16_t, 7> Durations{};          // ms of lengths 1, 2, 4 ... 64 at the tempo
    uint16_t Instrument = SoundDriverInstrument;  // MIDI program, or notes to the sound driver
    bool ResetPending = true;                     // the first note word of the run resets the rest
};

extern TMusicState MusicState;

// The tempo and the durations of its lengths (at most 65535 ms each).
void SetTempo(uint16_t tempo);
// Everything but the instrument to its start values.
void ResetMusic();

// Hertz of a semitone (1 = C to 12 = B) of an octave (0 to 6).
uint16_t ToneFrequency(unsigned octave, unsigned semitone);

}  // namespace kestrando

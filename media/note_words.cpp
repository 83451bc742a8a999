/*
 * Reads one word of the note language from left to right and carries it out. An optional length
 * comes first, then a letter that picks the action, then what that action needs. Settings are kept
 * in MusicState between words, and notes go to the MIDI synthesizer or to the beeper depending on
 * the instrument. Errors are reported through ErrorCode, and setting words check the rest of the
 * word before they change anything.
 */
#include "media/note_words.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>

#include "interpreter/base/error_codes.h"
#include "interpreter/base/error_state.h"
#include "interpreter/host/console_service.h"
#include "media/beep_tone.h"
#include "media/midi_out.h"
#include "media/music_state.h"
#include "media/wave_files.h"

namespace kestrando {

namespace {

// The first eight letters must stay in the order of Semitones, since PlayNote uses the position
// found here as its index.
constexpr std::string_view Letters = "CDEFGABHPROTLSWI";
constexpr std::array<uint16_t, 8> Semitones = {1, 3, 5, 6, 8, 10, 12, 12};  // C D E F G A B H
constexpr uint16_t HighestOctave = 6;
constexpr uint16_t MinimumTempo = 2;
// C of octave 0. A in octave 2 becomes 36 + 24 + 10 - 1 = 69, the MIDI number of the 440 Hz that
// ToneFrequency gives; the highest note is 119.
constexpr uint8_t FirstMidiNote = 36;

// A word of the note language read from left to right.
struct TNoteReader {
    std::string_view Text;
    std::size_t At = 0;

    bool AtEnd() const { return At >= Text.size(); }
    char Peek() const { return AtEnd() ? '\0' : Text[At]; }
    bool Take(char c)
    {
        if (AtEnd() || Text[At] != c)
            return false;
        ++At;
        return true;
    }
    bool TakeFlat() { return Take('B') || Take('b'); }
    // Decimal digits, saturating at 65535; 0 when there are none.
    uint16_t Number()
    {
        uint32_t n = 0;
        while (!AtEnd() && std::isdigit(uint8_t(Text[At]))) {
            // Limiting after each digit keeps the next multiplication well inside 32 bits, however
            // many digits follow.
            n = std::min<uint32_t>(n * 10 + uint32_t(Text[At] - '0'), 65535);
            ++At;
        }
        return uint16_t(n);
    }
};

void Malformed() { ErrorCode = NotAllowedValue; }

bool IsLength(uint16_t n) { return n >= 1 && n <= 64 && std::has_single_bit(n); }

void SetOctave(TNoteReader& word)
{
    uint16_t octave = 0;
    if (word.Take('#')) {
        octave = uint16_t(MusicState.Octave + 1);
    } else if (word.TakeFlat()) {
        if (MusicState.Octave == 0)
            return Malformed();
        octave = uint16_t(MusicState.Octave - 1);
    } else {
        // A missing number reads as 0, so a bare O selects octave 0.
        octave = word.Number();
    }
    if (octave > HighestOctave || !word.AtEnd())
        return Malformed();
    MusicState.Octave = octave;
}

void SetTempoWord(TNoteReader& word)
{
    const bool up = word.Take('+');
    const bool down = !up && word.Take('-');
    const uint16_t n = word.Number();
    if (!word.AtEnd())
        return Malformed();
    if (!up && !down) {
        // Tempo 0 has to be refused because SetTempo divides by it.
        if (n < 1)
            return Malformed();
        SetTempo(n);
        MusicState.TempoChange = 0;
        return;
    }
    // A sign without a number, or with 0, means a step of 1.
    const int32_t step = n == 0 ? 1 : n;
    MusicState.TempoChange = up ? step : -step;
}

void SetLength(TNoteReader& word)
{
    const uint16_t n = word.Number();
    if (!word.AtEnd() || !IsLength(n))
        return Malformed();
    MusicState.DefaultLength = n;
}

void SetInstrument(TNoteReader& word)
{
    // With no synthesizer open the word is skipped without checking its number.
    if (!MidiOpen())
        return;
    const uint16_t n = word.Number();
    if (!word.AtEnd() || n > SoundDriverInstrument)
        return Malformed();
    MusicState.Instrument = n;
    if (n != SoundDriverInstrument)
        MidiProgramChange(uint8_t(n));
}

void ChangeTempoAfterNote()
{
    if (MusicState.TempoChange == 0)
        return;
    const int32_t sum = std::min<int32_t>(MusicState.Tempo + MusicState.TempoChange, 65535);
    // A slowing tempo that would drop below 2 stays where it is: 10 with a step of -9 remains 10.
    if (sum >= MinimumTempo)
        SetTempo(uint16_t(sum));
}

void PlayNote(TNoteReader& word, char letter, uint16_t length)
{
    uint16_t octave = MusicState.Octave;
    uint16_t semitone = 0;
    if (letter != 'P') {
        semitone = Semitones[Letters.find(letter)];
        if (word.Take('#')) {
            // A sharp on B moves to C of the next octave, and a flat on C to B of the one below.
            // At the ends of the range, where there is no such octave, the note stays B or C.
            if (++semitone > 12) {
                if (octave < HighestOctave) {
                    ++octave;
                    semitone = 1;
                } else {
                    semitone = 12;
                }
            }
        } else if (word.TakeFlat()) {
            if (--semitone < 1) {
                if (octave > 0) {
                    --octave;
                    semitone = 12;
                } else {
                    semitone = 1;
                }
            }
        }
    }
    const bool dotted = word.Take('.');
    // Checked before sounding, so a malformed note is silent and leaves the tempo alone.
    if (!word.AtEnd())
        return Malformed();
    // The length is a power of two, so its trailing zeros give the index: 8 gives 3, which is 250
    // ms at tempo 120, or 375 with a dot.
    uint32_t duration = MusicState.Durations[std::size_t(std::countr_zero(length))];
    if (dotted)
        duration = std::min<uint32_t>(duration + duration / 2, 65535);
    const auto ms = uint16_t(duration);
    if (letter == 'P')
        PlayMidiNote(MidiRestNote, ms);
    else if (MidiOpen() && MusicState.Instrument != SoundDriverInstrument)
        PlayMidiNote(uint8_t(FirstMidiNote + 12 * octave + semitone - 1), ms);
    else
        BeepTone(ToneFrequency(octave, semitone), ms);
    // Comes after the sound, so the change is first heard in the next note; rests count as well.
    ChangeTempoAfterNote();
}

}  // namespace

void PlayNoteWord(std::string_view text)
{
    // Besides the start values this fills Durations, which hold zeros until SetTempo has run.
    if (MusicState.ResetPending) {
        MusicState.ResetPending = false;
        ResetMusic();
    }
    ConsoleKeyPressed();
    if (ErrorCode != 0)
        return;
    TNoteReader word{text};
    uint16_t length = word.Number();
    // A missing length and an explicit 0 both select the default.
    if (length == 0)
        length = MusicState.DefaultLength;
    if (!IsLength(length) || word.AtEnd())
        return Malformed();
    // The cast keeps toupper defined for characters that are negative as char.
    const char letter = char(std::toupper(uint8_t(word.Peek())));
    if (Letters.find(letter) == std::string_view::npos)
        return Malformed();
    ++word.At;
    switch (letter) {
    case 'R':
        return ResetMusic();
    case 'O':
        return SetOctave(word);
    case 'T':
        return SetTempoWord(word);
    case 'L':
        return SetLength(word);
    case 'S':
        return;
    case 'W':
        return PlayWaveFile(word.Text.substr(word.At), false);
    case 'I':
        return SetInstrument(word);
    default:
        return PlayNote(word, letter, length);
    }
}

}  // namespace kestrando

#pragma once
// The one MIDI synthesizer: FluidSynth with a General MIDI sound font, mixed by the audio engine.
// It is there when a font loads and an audio output is present.

#include <cstdint>

namespace kestrando {

constexpr uint8_t MidiRestNote = 128;

// Set while PlayMidiNote waits for a note or rest to end; the main window will not close then.
extern uint8_t MidiBusy;

// Opens the synthesizer when there is one (all notes off); true when open.
bool OpenMidiOut();
void CloseMidiOut();
bool MidiOpen();

// A channel-0 message: status, first and second data byte.
void MidiShortMessage(uint8_t status, uint8_t data1, uint8_t data2);
void MidiProgramChange(uint8_t program);

// Sounds a note (0 to 127) on the synthesizer for ms, or with MidiRestNote only waits; messages
// are pumped meanwhile and a pending error ends the wait, the note still ending.
void PlayMidiNote(uint8_t note, uint16_t ms);

}  // namespace kestrando

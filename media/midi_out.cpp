/*
 * Sends notes and program changes to the synthesizer while it is held open, and logs each message
 * sent. PlayMidiNote frames a wait with note on and note off, both passing through
 * MidiShortMessage, which drops messages when closed.
 */
#include "media/midi_out.h"

#include <cstdio>

#include <fluidsynth.h>

#include "media/midi_synth.h"
#include "media/sound_output.h"

namespace kestrando {

uint8_t MidiBusy = 0;

namespace {

constexpr uint8_t NoteOn = 0x90;
constexpr uint8_t NoteOff = 0x80;
constexpr uint8_t ProgramChange = 0xC0;
constexpr uint8_t FullVelocity = 127;

// Only play holds the synthesizer open, from its start to its end.
bool Open = false;

void LogMessage(const char* format, auto... bytes)
{
    char text[32];
    std::snprintf(text, sizeof text, format, unsigned(bytes)...);
    // Needs a sound output to exist.
    SoundOutput()->Log(text);
}

}  // namespace

bool OpenMidiOut()
{
    Open = MidiSynth() != nullptr;
    // Silences notes left over from before; -1 means all channels.
    if (Open)
        fluid_synth_all_notes_off(MidiSynth(), -1);
    return Open;
}

void CloseMidiOut() { Open = false; }

bool MidiOpen() { return Open; }

void MidiShortMessage(uint8_t status, uint8_t data1, uint8_t data2)
{
    fluid_synth_t* synth = MidiSynth();
    if (!Open || !synth)
        return;
    const int channel = 0;
    // The low four bits are masked off, so 0x93 acts as a note on for channel 0.
    switch (status & 0xF0) {
    case NoteOn:
        fluid_synth_noteon(synth, channel, data1, data2);
        break;
    case NoteOff:
        fluid_synth_noteoff(synth, channel, data1);
        break;
    case ProgramChange:
        fluid_synth_program_change(synth, channel, data1);
        LogMessage("midi %02X %02X", status, data1);
        // Returns early because this message has one data byte, and the log line below prints two.
        return;
    default:
        return;
    }
    LogMessage("midi %02X %02X %02X", status, data1, data2);
}

void MidiProgramChange(uint8_t program) { MidiShortMessage(ProgramChange, program, 0); }

void PlayMidiNote(uint8_t note, uint16_t ms)
{
    MidiBusy = 1;
    const bool sounding = note < MidiRestNote;
    if (sounding)
        MidiShortMessage(NoteOn, note, FullVelocity);
    if (TSoundOutput* output = SoundOutput())
        output->PumpFor(ms);
    else
        WaitPumping(ms);
    // Sent even when an error shortened the wait, so the note does not go on sounding.
    if (sounding)
        MidiShortMessage(NoteOff, note, FullVelocity);
    MidiBusy = 0;
}

}  // namespace kestrando

#pragma once

struct _fluid_synth_t;

namespace kestrando {

// The synthesizer of the run, made at the first call and mixed into the sound output; nullptr
// without an output or a sound font (KESTRANDO_SOUNDFONT=FILE|none picks or removes the font).
_fluid_synth_t* MidiSynth();

}  // namespace kestrando

/*
 * Builds one FluidSynth synthesizer from a sound font at the first request and attaches it to the
 * mixer, which renders from it until the end of the run.
 */
#include "media/midi_synth.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <fluidsynth.h>

#include "media/sound_output.h"

namespace kestrando {

namespace {

constexpr const char* GeneralMidiFont = "/usr/share/sounds/sf2/default-GM.sf2";

std::string SoundFontFile()
{
    const char* seam = std::getenv("KESTRANDO_SOUNDFONT");
    if (seam && std::string_view(seam) == "none")
        return {};
    // An unset or empty variable means the default font.
    const std::string file = seam && *seam ? seam : GeneralMidiFont;
    std::error_code error;
    return std::filesystem::is_regular_file(file, error) ? file : std::string();
}

// Lives until the end of the run; made after the output, so it is gone before the output is.
struct TSynth {
    fluid_settings_t* Settings = nullptr;
    fluid_synth_t* Synth = nullptr;
    ~TSynth()
    {
        // The mixer must let go of the synthesizer before it is deleted, and the settings go last
        // because the synthesizer uses them.
        if (Synth) {
            if (TSoundOutput* output = SoundOutput())
                output->Mixer().SetSynth(nullptr);
            delete_fluid_synth(Synth);
        }
        if (Settings)
            delete_fluid_settings(Settings);
    }
};

std::unique_ptr<TSynth> MakeSynth()
{
    TSoundOutput* output = SoundOutput();
    const std::string font = SoundFontFile();
    if (!output || font.empty())
        return nullptr;
    // Owned from here on, so an early return frees whatever was made so far.
    auto synth = std::make_unique<TSynth>();
    synth->Settings = new_fluid_settings();
    if (!synth->Settings)
        return nullptr;
    // Must be set before the synthesizer is created, so that it renders at the mixer's rate.
    fluid_settings_setnum(synth->Settings, "synth.sample-rate", MixRate);
    synth->Synth = new_fluid_synth(synth->Settings);
    if (!synth->Synth || fluid_synth_sfload(synth->Synth, font.c_str(), 1) == FLUID_FAILED)
        return nullptr;
    output->Mixer().SetSynth(synth->Synth);
    return synth;
}

}  // namespace

fluid_synth_t* MidiSynth()
{
    // Made once; a failure is remembered too and gives nullptr on later calls.
    static const std::unique_ptr<TSynth> synth = MakeSynth();
    return synth ? synth->Synth : nullptr;
}

}  // namespace kestrando

/*
 * Plays MIDI files as an MCI device, with a FluidSynth player feeding the shared synthesizer. Play
 * makes or reuses a player, and mode_ records what was asked for, since the player's own status
 * cannot tell a pause from an end. Update compares the two and ends the play when the player has
 * run out; a timer, a status question or a wait calls it.
 */
#include <QTimer>

#include <cstdio>
#include <string>

#include <fluidsynth.h>

#include "interpreter/base/error_state.h"
#include "media/mci_audio_devices.h"
#include "media/midi_synth.h"
#include "media/sound_output.h"

namespace kestrando {

namespace {

// A wait pumps in steps of 10 ms; the timer of Watch looks every 50.
constexpr uint32_t StepMs = 10;
constexpr int NoteOffType = 0x80;
constexpr int NoteOnType = 0x90;
constexpr int ProgramChangeType = 0xC0;

// Logs each channel message the player sends, then hands it to the synthesizer.
int PlayerEvent(void* data, fluid_midi_event_t* event)
{
    const int type = fluid_midi_event_get_type(event);
    const int channel = fluid_midi_event_get_channel(event);
    // Stays empty for other kinds of message, which are passed on but not logged. Note on, channel
    // 2, key 60, velocity 100 gives "midi 92 3C 64".
    char text[32] = "";
    if (type == NoteOnType || type == NoteOffType)
        std::snprintf(text, sizeof text, "midi %02X %02X %02X", unsigned(type | channel),
                      unsigned(fluid_midi_event_get_key(event)), unsigned(fluid_midi_event_get_velocity(event)));
    else if (type == ProgramChangeType)
        std::snprintf(text, sizeof text, "midi %02X %02X", unsigned(type | channel),
                      unsigned(fluid_midi_event_get_program(event)));
    if (*text)
        SoundOutput()->Log(text);
    return fluid_synth_handle_midi_event(static_cast<fluid_synth_t*>(data), event);
}

// The player runs on the synthesizer's clock: it moves on as the mixer renders.
class TSequencerDevice final : public TMciDevice {
public:
    TSequencerDevice(fluid_synth_t* synth, std::string file) : synth_(synth), file_(std::move(file)) { }
    ~TSequencerDevice() override { Release(); }

    std::string_view Type() const override { return "sequencer"; }

    TMciError Play(std::optional<int64_t> from, std::optional<int64_t>, bool repeat) override
    {
        EndPlay();
        // A finished player or a given start position needs a fresh player with the file loaded
        // again; otherwise the present one goes on.
        if (!player_ || fluid_player_get_status(player_) == FLUID_PLAYER_DONE || from) {
            Release();
            player_ = new_fluid_player(synth_);
            if (!player_ || fluid_player_add(player_, file_.c_str()) != FLUID_OK)
                return TMciError::CannotPlay;
            fluid_player_set_playback_callback(player_, PlayerEvent, synth_);
            if (from && *from > 0)
                fluid_player_seek(player_, int(*from));
        }
        // -1 repeats without end, 1 plays once.
        fluid_player_set_loop(player_, repeat ? -1 : 1);
        fluid_player_play(player_);
        mode_ = TMciMode::Playing;
        Watch();
        return TMciError::None;
    }

    void Stop() override
    {
        if (player_)
            fluid_player_stop(player_);
        // Stopping the player sends no note-offs for keys still down, so they would sound on. -1
        // means all channels.
        fluid_synth_all_notes_off(synth_, -1);
        mode_ = TMciMode::Stopped;
        EndPlay();
    }
    void Pause() override
    {
        if (mode_ != TMciMode::Playing)
            return;
        // The player is stopped as in Stop, but EndPlay is not called: a paused play has not ended
        // and must not notify.
        fluid_player_stop(player_);
        fluid_synth_all_notes_off(synth_, -1);
        mode_ = TMciMode::Paused;
    }
    void Resume() override
    {
        if (mode_ != TMciMode::Paused)
            return;
        fluid_player_play(player_);
        mode_ = TMciMode::Playing;
        Watch();
    }
    TMciError Seek(int64_t position) override
    {
        Stop();
        if (player_)
            fluid_player_seek(player_, int(position));
        return TMciError::None;
    }
    TMciMode Mode() override
    {
        Update();
        return mode_;
    }
    int64_t Position() override { return player_ ? fluid_player_get_current_tick(player_) : 0; }
    int64_t Length() override { return player_ ? fluid_player_get_total_ticks(player_) : 0; }

    void WaitForEnd() override
    {
        // Mode calls Update, so the loop itself notices the end. An error raised while pumping
        // ends the wait but not the play.
        while (Mode() == TMciMode::Playing && ErrorCode == 0)
            SoundOutput()->PumpFor(StepMs);
    }

private:
    void Update()
    {
        // Only a playing device is tested; a paused one also has a stopped player and would be
        // taken for ended.
        if (mode_ == TMciMode::Playing && player_ && fluid_player_get_status(player_) != FLUID_PLAYER_PLAYING) {
            mode_ = TMciMode::Stopped;
            EndPlay();
        }
    }

    // Looks after an asynchronous play until it ends.
    void Watch()
    {
        // One shot at a time, renewed only while playing, so a pause lets it lapse and Resume
        // starts it again. context_ drops a pending shot when the device is destroyed.
        QTimer::singleShot(int(StepMs) * 5, &context_, [this] {
            Update();
            if (mode_ == TMciMode::Playing)
                Watch();
        });
    }

    void Release()
    {
        if (!player_)
            return;
        delete_fluid_player(player_);
        player_ = nullptr;
    }

    // Borrowed from MidiSynth and not deleted here; the player is the device's own and goes in
    // Release.
    fluid_synth_t* synth_;
    std::string file_;
    fluid_player_t* player_ = nullptr;
    TMciMode mode_ = TMciMode::Stopped;
    QObject context_;
};

}  // namespace

std::unique_ptr<TMciDevice> OpenSequencerDevice(const std::filesystem::path& file, TMciError& error)
{
    fluid_synth_t* synth = MidiSynth();
    if (!synth) {
        error = TMciError::CannotPlay;
        return nullptr;
    }
    // A file that cannot be read and one that is not MIDI give the same error.
    if (!fluid_is_midifile(file.c_str())) {
        error = TMciError::FileNotFound;
        return nullptr;
    }
    error = TMciError::None;
    return std::make_unique<TSequencerDevice>(synth, file.string());
}

}  // namespace kestrando

/*
 * Plays a decoded wave file through the mixer of the sound output. The whole file is held as
 * samples; Play hands the mixer a copy of the wanted range and sets a timer for its length, and
 * the timer or WaitForEnd then marks the play as ended. Positions are in milliseconds, and
 * position_ stays at the start of the range while it sounds.
 */
#include <QTimer>

#include <algorithm>
#include <vector>

#include "interpreter/base/error_state.h"
#include "media/mci_audio_devices.h"
#include "media/sound_output.h"
#include "media/wave_decoder.h"

namespace kestrando {

namespace {

// Adding half of MixRate before dividing rounds to the nearest millisecond.
int64_t MillisecondsOf(std::size_t samples) { return (int64_t(samples / MixChannels) * 1000 + MixRate / 2) / MixRate; }
std::size_t SamplesOf(int64_t ms)
{
    // Negative times count as 0. Multiplying whole frames by the channel count keeps the index
    // from falling between the channels of one frame.
    return std::size_t(FramesOfMilliseconds(uint64_t(std::max<int64_t>(ms, 0)))) * MixChannels;
}

class TWaveDevice final : public TMciDevice {
public:
    TWaveDevice(std::string name, std::vector<int16_t> samples) : name_(std::move(name)), samples_(std::move(samples))
    {
    }

    std::string_view Type() const override { return "waveaudio"; }

    TMciError Play(std::optional<int64_t> from, std::optional<int64_t> to, bool) override
    {
        TSoundOutput* output = SoundOutput();
        if (!output)
            return TMciError::CannotPlay;
        EndPlay();
        const std::size_t begin = std::min(SamplesOf(from.value_or(position_)), samples_.size());
        // An end before the start is raised to the start, which gives an empty range that ends as
        // soon as the timer runs.
        const std::size_t end = std::clamp(to ? SamplesOf(*to) : samples_.size(), begin, samples_.size());
        output->Log("wave start " + name_ + " async");
        output->Mixer().StartWave(std::vector<int16_t>(samples_.begin() + long(begin), samples_.begin() + long(end)));
        position_ = MillisecondsOf(begin);
        end_ = MillisecondsOf(end);
        mode_ = TMciMode::Playing;
        const int generation = ++generation_;
        // With context_ as its receiver the timer dies with the device, so the callback cannot run
        // on a destroyed object.
        QTimer::singleShot(int(end_ - position_), &context_, [this, generation] {
            if (generation == generation_ && mode_ == TMciMode::Playing)
                Ended();
        });
        return TMciError::None;
    }

    void Stop() override
    {
        if (mode_ == TMciMode::Playing)
            SoundOutput()->Mixer().StopWave();
        mode_ = TMciMode::Stopped;
        // Makes the timer still pending from this play do nothing when it fires.
        ++generation_;
        EndPlay();
    }
    // A pause is a full stop, so a later Play without a start repeats from where the interrupted
    // one began.
    void Pause() override { Stop(); }
    void Resume() override { }
    TMciError Seek(int64_t position) override
    {
        Stop();
        position_ = std::clamp<int64_t>(position, 0, Length());
        return TMciError::None;
    }
    TMciMode Mode() override { return mode_; }
    int64_t Position() override { return position_; }
    int64_t Length() override { return MillisecondsOf(samples_.size()); }

    void WaitForEnd() override
    {
        if (mode_ != TMciMode::Playing)
            return;
        SoundOutput()->PumpFor(uint32_t(end_ - position_));
        // When an error cut the wait short, the range has not played out, so the position is not
        // moved to its end.
        if (ErrorCode == 0)
            Ended();
    }

private:
    void Ended()
    {
        mode_ = TMciMode::Stopped;
        position_ = end_;
        ++generation_;
        EndPlay();
    }

    std::string name_;
    std::vector<int16_t> samples_;
    TMciMode mode_ = TMciMode::Stopped;
    int64_t position_ = 0;
    int64_t end_ = 0;
    // Tells the timer of an earlier play from the one of the current.
    int generation_ = 0;
    QObject context_;
};

}  // namespace

std::unique_ptr<TMciDevice> OpenWaveDevice(const std::filesystem::path& file, TMciError& error)
{
    auto samples = DecodeWaveFile(file);
    if (!samples) {
        error = TMciError::FileNotFound;
        return nullptr;
    }
    error = TMciError::None;
    return std::make_unique<TWaveDevice>(file.filename().string(), std::move(*samples));
}

}  // namespace kestrando

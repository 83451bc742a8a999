#pragma once
// An open MCI device: a video, a wave or a MIDI file, played by the commands of the MCI
// interpreter. Positions are in milliseconds; the interpreter converts the time format.

#include <QRect>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "media/mci_errors.h"

class QPainter;

namespace kestrando {

enum class TMciMode : uint8_t { Stopped, Playing, Paused };

class TMciDevice {
public:
    virtual ~TMciDevice() = default;

    virtual std::string_view Type() const = 0;
    virtual bool HasVideo() const { return false; }
    virtual bool HasAudio() const { return true; }
    // Frames per second, for the time format frames.
    virtual double FrameRate() const { return 0; }

    virtual TMciError Play(std::optional<int64_t> from, std::optional<int64_t> to, bool repeat) = 0;
    virtual void Stop() = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    virtual TMciError Seek(int64_t position) = 0;
    virtual TMciMode Mode() = 0;
    virtual int64_t Position() = 0;
    virtual int64_t Length() = 0;
    virtual bool Ready() { return true; }
    // Runs a play with wait until it ends; a pending error (Stop) ends it sooner.
    virtual void WaitForEnd() = 0;

    // Video only: the picture size, the rectangle frames go to, the newest frame.
    virtual std::optional<QSize> NaturalSize() { return std::nullopt; }
    QRect Destination;
    virtual void DrawFrame(QPainter&) { }
    // Called when a frame arrives, for the window that shows the device.
    std::function<void()> FrameArrived;

    // Called once when a play ends or is stopped (for notify).
    std::function<void()> PlayEnded;

protected:
    void EndPlay()
    {
        if (auto ended = std::exchange(PlayEnded, nullptr))
            ended();
    }
};

}  // namespace kestrando

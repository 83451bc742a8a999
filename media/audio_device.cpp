#include <QAudioDevice>
#include <QAudioSink>
#include <QIODevice>
#include <QMediaDevices>
#include <QThread>

#include <atomic>
#include <chrono>
#include <thread>

#include "media/sound_output.h"

namespace kestrando {

namespace {

using namespace std::chrono_literals;
using TClock = std::chrono::steady_clock;

// A sound server may take a second or more before it asks for samples after the start.
constexpr auto SilenceLimit = 3s;
constexpr auto CheckInterval = 250ms;

// The mixer as the stream the sink pulls; it never runs dry.
class TMixerStream final : public QIODevice {
public:
    explicit TMixerStream(TAudioMixer& mixer) : mixer_(mixer) { }
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return (1 << 16) + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        constexpr qint64 frameBytes = MixChannels * sizeof(int16_t);
        const qint64 frames = maxSize / frameBytes;
        mixer_.Render(std::span(reinterpret_cast<int16_t*>(data), std::size_t(frames * MixChannels)));
        return frames * frameBytes;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    TAudioMixer& mixer_;
};

// A QAudioSink in the audio thread pulls the mixer. A sink that fails to start leaves the
// output timed by the clock; one that stops taking samples bounds every wait.
class TAudioDevice final : public TSoundOutput {
public:
    explicit TAudioDevice(const QAudioDevice& device)
    {
        context_.moveToThread(&thread_);
        thread_.start();
        QMetaObject::invokeMethod(
            &context_,
            [this, device] {
                QAudioFormat format;
                format.setSampleRate(MixRate);
                format.setChannelCount(MixChannels);
                format.setSampleFormat(QAudioFormat::Int16);
                stream_ = new TMixerStream(mixer_);
                stream_->open(QIODevice::ReadOnly);
                sink_ = new QAudioSink(device, format);
                QObject::connect(sink_, &QAudioSink::stateChanged, &context_, [this] {
                    if (sink_->error() != QAudio::NoError && sink_->error() != QAudio::UnderrunError)
                        failed_ = true;
                });
                sink_->start(stream_);
                if (sink_->error() != QAudio::NoError)
                    failed_ = true;
            },
            Qt::BlockingQueuedConnection);
    }

    ~TAudioDevice() override
    {
        QMetaObject::invokeMethod(
            &context_,
            [this] {
                sink_->stop();
                delete sink_;
                delete stream_;
            },
            Qt::BlockingQueuedConnection);
        thread_.quit();
        thread_.wait();
    }

    bool PlayToneOut(uint32_t ms) override
    {
        return Drain(
            ms, [this](TClock::time_point deadline) { return mixer_.WaitToneEnd(deadline); },
            [this] { mixer_.StopTone(); });
    }

    bool PlayWaveOut(uint32_t ms) override
    {
        return Drain(
            ms, [this](TClock::time_point deadline) { return mixer_.WaitWaveEnd(deadline); },
            [this] { mixer_.StopWave(); });
    }

    void PumpFor(uint32_t ms) override { WaitPumping(ms); }

private:
    // Waits for the voice to end. Past its length and a second, a sink that took no samples for
    // SilenceLimit has stopped: the voice is dropped and the wait fails.
    template <typename Wait, typename Stop> bool Drain(uint32_t ms, Wait wait, Stop stop)
    {
        const auto length = std::chrono::milliseconds(ms);
        if (failed_) {
            std::this_thread::sleep_for(length);
            stop();
            return true;
        }
        const auto deadline = TClock::now() + length + 1s;
        uint64_t taken = mixer_.RenderedFrames();
        auto lastTaken = TClock::now();
        for (;;) {
            if (wait(std::max(deadline, TClock::now() + CheckInterval)))
                return true;
            const auto now = TClock::now();
            if (mixer_.RenderedFrames() != taken) {
                taken = mixer_.RenderedFrames();
                lastTaken = now;
            } else if (now >= deadline && now - lastTaken >= SilenceLimit) {
                stop();
                return false;
            }
        }
    }

    QThread thread_;
    QObject context_;
    TMixerStream* stream_ = nullptr;
    QAudioSink* sink_ = nullptr;
    std::atomic<bool> failed_ = false;
};

}  // namespace

std::unique_ptr<TSoundOutput> MakeAudioDevice()
{
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull())
        return nullptr;
    return std::make_unique<TAudioDevice>(device);
}

}  // namespace kestrando

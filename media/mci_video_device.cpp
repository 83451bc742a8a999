/*
 * Plays a video file through QMediaPlayer and keeps the newest picture for the owner to draw.
 * OpenVideoDevice checks the start of the file and hands the open QFile to the device, whose
 * player reads from it and passes frames to the sink. The playing mode ends in one of four ways: a
 * Stop, the end of the media, reaching the requested end position, or a watch that sees no
 * progress. The player's signals, the timer and the waiting loop share mode_, so code that pumps
 * messages has to look at it again afterwards.
 */
#include "media/mci_video_device.h"

#include <QEventLoop>
#include <QFile>
#include <QMediaMetaData>
#include <QMediaPlayer>
#include <QPainter>
#include <QTimer>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "interpreter/base/error_state.h"
#include "interpreter/host/console_service.h"
#include "media/video_containers.h"

namespace kestrando {

namespace {

constexpr int NaturalSizeLimitMs = 5000;
constexpr int WaitStepMs = 10;
constexpr int WatchStepMs = 250;
constexpr int StallLimitMs = 2000;

using TClock = std::chrono::steady_clock;

// The file is read through a QFile of ours, so the player sees only its bytes, never a name it
// could take for a protocol or a playlist. A play that stops moving toward the end without the
// player saying so (its end of media can be lost after a seek) ends once it has gone less than a
// frame in StallLimitMs or three frames on the clock: a lost end can leave the position creeping
// on by a few milliseconds now and then. A wait for the end looks at it on each of its turns.
class TVideoDevice final : public TMciDevice {
public:
    explicit TVideoDevice(std::unique_ptr<QFile> file) : file_(std::move(file))
    {
        player_.setVideoSink(&sink_);
        QObject::connect(&sink_, &QVideoSink::videoFrameChanged, &sink_, [this](const QVideoFrame& frame) {
            // An invalid frame is dropped, so the last good picture stays available to DrawFrame.
            if (!frame.isValid())
                return;
            frame_ = frame;
            if (FrameArrived)
                FrameArrived();
        });
        QObject::connect(&player_, &QMediaPlayer::mediaStatusChanged, &player_, [this](QMediaPlayer::MediaStatus s) {
            if (s == QMediaPlayer::EndOfMedia) {
                mode_ = TMciMode::Stopped;
                EndPlay();
            }
        });
        QObject::connect(&player_, &QMediaPlayer::positionChanged, &player_, [this](qint64 position) {
            // Positions are reported at intervals and may step past to_, hence the comparison with
            // >=. Pausing instead of stopping the player keeps it at this position, where stop
            // would send it back to 0.
            if (mode_ == TMciMode::Playing && to_ && position >= *to_) {
                player_.pause();
                mode_ = TMciMode::Stopped;
                EndPlay();
            }
        });
        watch_.setInterval(WatchStepMs);
        QObject::connect(&watch_, &QTimer::timeout, &player_, [this] { WatchProgress(); });
        player_.setSourceDevice(file_.get(), QUrl::fromLocalFile(file_->fileName()));
    }

    std::string_view Type() const override { return "digitalvideo"; }
    bool HasVideo() const override { return true; }
    bool HasAudio() const override { return player_.hasAudio(); }
    double FrameRate() const override
    {
        const double rate = player_.metaData().value(QMediaMetaData::VideoFrameRate).toDouble();
        // Metadata without a rate reads as 0. The fallback of 25 also keeps StartWatch from
        // dividing by zero.
        return rate > 0 ? rate : 25;
    }

    TMciError Play(std::optional<int64_t> from, std::optional<int64_t> to, bool repeat) override
    {
        if (player_.error() != QMediaPlayer::NoError)
            return TMciError::CannotPlay;
        EndPlay();
        // Without a start the play goes on from the current position, except after the end of the
        // media, where it begins again at 0.
        if (from)
            player_.setPosition(*from);
        else if (player_.mediaStatus() == QMediaPlayer::EndOfMedia)
            player_.setPosition(0);
        // Replaced even when empty, so the end position of an earlier play cannot cut this one
        // short.
        to_ = to;
        player_.setLoops(repeat ? QMediaPlayer::Infinite : 1);
        player_.play();
        mode_ = TMciMode::Playing;
        StartWatch();
        return TMciError::None;
    }

    void Stop() override
    {
        // The player is paused, not stopped, so a later Play without a start continues from here.
        if (mode_ == TMciMode::Playing)
            player_.pause();
        mode_ = TMciMode::Stopped;
        EndPlay();
    }

    void Pause() override
    {
        if (mode_ != TMciMode::Playing)
            return;
        // EndPlay is not called and to_ is kept, because the play is interrupted, not over. The
        // watch timer stops itself at its next tick, when it finds the mode changed.
        player_.pause();
        mode_ = TMciMode::Paused;
    }

    void Resume() override
    {
        if (mode_ != TMciMode::Paused)
            return;
        player_.play();
        mode_ = TMciMode::Playing;
        // Starts the stall clock afresh; otherwise the time spent paused would count as a stall.
        StartWatch();
    }

    TMciError Seek(int64_t position) override
    {
        Stop();
        player_.setPosition(position);
        return TMciError::None;
    }

    TMciMode Mode() override { return mode_; }
    int64_t Position() override { return player_.position(); }
    int64_t Length() override { return player_.duration(); }
    bool Ready() override
    {
        const auto status = player_.mediaStatus();
        // EndOfMedia belongs here because a file that has played out can be played again; a file
        // still loading or refused by the player is not ready.
        return status == QMediaPlayer::LoadedMedia || status == QMediaPlayer::BufferedMedia ||
               status == QMediaPlayer::EndOfMedia || status == QMediaPlayer::BufferingMedia;
    }

    void WaitForEnd() override
    {
        while (mode_ == TMciMode::Playing && ErrorCode == 0 && player_.error() == QMediaPlayer::NoError) {
            ConsoleKeyPressed();
            // Pumping messages can run handlers that stop or pause the play, so the mode is
            // checked again before and after the progress check.
            if (mode_ == TMciMode::Playing)
                WatchProgress();
            if (mode_ != TMciMode::Playing || ErrorCode != 0)
                break;
            // The empty timer brings a message within 10 ms, so the wait below returns and the
            // loop can look again even when nothing else happens.
            QTimer::singleShot(WaitStepMs, [] {});
            ConsoleWaitForMessages();
        }
    }

    std::optional<QSize> NaturalSize() override
    {
        // The first call may run an event loop for up to 5 s. A size once found is kept, while a
        // failed wait is tried again at the next call.
        if (!size_.isValid())
            WaitForSize();
        if (!size_.isValid())
            return std::nullopt;
        return size_;
    }

    void DrawFrame(QPainter& painter) override
    {
        if (!frame_.isValid())
            return;
        const QImage image = frame_.toImage();
        if (!image.isNull())
            painter.drawImage(Destination, image);
    }

private:
    void StartWatch()
    {
        // A negative value makes the next WatchProgress take the current position as its base,
        // whatever it is.
        watched_ = -1;
        movedAt_ = TClock::now();
        // At 25 frames per second a frame is 40 ms and three of them stay under the 2000 ms limit;
        // at 1 frame per second a frame is 1000 ms and the limit grows to 3000 ms.
        frameMs_ = std::max<qint64>(1, std::llround(1000 / FrameRate()));
        stallLimit_ = std::chrono::milliseconds(std::max(StallLimitMs, int(3 * frameMs_)));
        watch_.start();
    }

    void WatchProgress()
    {
        if (mode_ != TMciMode::Playing) {
            watch_.stop();
            return;
        }
        const qint64 duration = player_.duration();
        // Movement past the known duration is cut off, so a position creeping beyond the end does
        // not count as progress. A duration of 0 is not yet known and sets no bound.
        const qint64 reached = duration > 0 ? std::min(player_.position(), duration) : player_.position();
        const auto now = TClock::now();
        // The base moves only after a whole frame, so small steps add up: with 40 ms frames and a
        // base of 1000, 1030 changes nothing and 1040 is progress. A step backwards, as when a
        // repeated play starts over, sets a new base.
        if (watched_ < 0 || reached < watched_ || reached - watched_ >= frameMs_) {
            watched_ = reached;
            movedAt_ = now;
            return;
        }
        if (now - movedAt_ < stallLimit_)
            return;
        watch_.stop();
        player_.pause();
        mode_ = TMciMode::Stopped;
        EndPlay();
    }

    // Until the player knows the size or shows a first frame, at most 5 s.
    void WaitForSize()
    {
        QEventLoop loop;
        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
        // Each of these signals merely wakes the loop; the turn that follows decides whether a
        // size is there.
        QObject::connect(&player_, &QMediaPlayer::mediaStatusChanged, &loop, &QEventLoop::quit);
        QObject::connect(&player_, &QMediaPlayer::errorOccurred, &loop, &QEventLoop::quit);
        QObject::connect(&sink_, &QVideoSink::videoFrameChanged, &loop, &QEventLoop::quit);
        const auto start = std::chrono::steady_clock::now();
        for (;;) {
            size_ = player_.metaData().value(QMediaMetaData::Resolution).toSize();
            // The size of a received frame stands in when the metadata has no resolution.
            if (!size_.isValid() && frame_.isValid())
                size_ = frame_.size();
            const auto spent =
                std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
            if (size_.isValid() || player_.error() != QMediaPlayer::NoError || spent.count() >= NaturalSizeLimitMs)
                break;
            // Only the time left is set, so wake-ups do not lengthen the wait: after 1200 ms the
            // timer gets 3800.
            limit.start(int(NaturalSizeLimitMs - spent.count()));
            loop.exec();
        }
        // A destination already set by the owner is left alone.
        if (size_.isValid() && Destination.isNull())
            Destination = QRect(QPoint(0, 0), size_);
    }

    // Declared before the player so that it is destroyed after it: the player reads from this file
    // without owning it.
    std::unique_ptr<QFile> file_;
    QMediaPlayer player_;
    QVideoSink sink_;
    QVideoFrame frame_;
    QSize size_;
    TMciMode mode_ = TMciMode::Stopped;
    std::optional<int64_t> to_;
    // Runs while playing; the position when the play last went a frame or more, and when.
    QTimer watch_;
    qint64 watched_ = -1;
    qint64 frameMs_ = 1;
    TClock::time_point movedAt_;
    std::chrono::milliseconds stallLimit_{StallLimitMs};
};

}  // namespace

std::unique_ptr<TMciDevice> OpenVideoDevice(const std::filesystem::path& path, TMciError& error)
{
    auto file = std::make_unique<QFile>(QString::fromStdString(path.string()));
    if (!file->open(QIODevice::ReadOnly)) {
        error = TMciError::FileNotFound;
        return nullptr;
    }
    // peek leaves the read position at the start, so the player still gets the file from its first
    // byte.
    const QByteArray head = file->peek(VideoContainerHeadSize);
    if (!IsVideoContainer(std::string_view(head.constData(), std::size_t(head.size())))) {
        error = TMciError::CannotPlay;
        return nullptr;
    }
    error = TMciError::None;
    return std::make_unique<TVideoDevice>(std::move(file));
}

}  // namespace kestrando

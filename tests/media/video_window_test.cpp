/*
 * Plays a generated clip through MCI command strings into a TVideoWindow and checks the picture,
 * the caption layout, the window list and the refusal of unknown handles. The fixture writes the
 * clip to a temporary folder and installs a console before each test. A command reaches a window
 * through its number, written as decimal text. Open devices and ErrorCode live outside the
 * fixture, so TearDown resets them for the next test.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <memory>

#include "interpreter/base/error_state.h"
#include "media/mci_interpreter.h"
#include "media/video_window.h"
#include "native/os_paths.h"
#include "tests/media/pumping_console.h"
#include "tests/support/media_files.h"
#include "tests/support/test_application.h"

namespace kestrando {
namespace {

constexpr uint32_t Overlap = 0x04C80000;
constexpr uint32_t ChildCaption = 0x44C00000;

class VideoWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Qt Multimedia reads this variable when it loads its backend, so it has to be set before
        // the first player exists.
        qputenv("QT_MEDIA_BACKEND", "ffmpeg");
        test_support::EnsureTestApplication();
        InstallConsoleService(&console_);
        const QString clip = folder_.filePath("clip.avi");
        QFile file(clip);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        const std::string bytes = test_support::ClipAvi();
        file.write(bytes.data(), qint64(bytes.size()));
        clipName_ = NameFromOsPath(clip.toStdString());
    }

    void TearDown() override
    {
        // Closing comes first, while the console is still installed and the clip still exists;
        // folder_ deletes it later, when the fixture is destroyed.
        MciSendString("close all", false);
        InstallConsoleService(nullptr);
        ErrorCode = 0;
    }

    TMciError Send(const std::string& command) { return MciSendString(command, false).Error; }

    test_support::TPumpingConsole console_;
    QTemporaryDir folder_;
    std::string clipName_;
};

TEST_F(VideoWindowTest, AfterPlayWithWaitTheWindowShowsTheLastFrame)
{
    ASSERT_EQ(Send("open \"" + clipName_ + "\" alias v"), TMciError::None);
    auto window = std::make_unique<TVideoWindow>(nullptr, "clip", "v", Overlap, QRect(0, 0, 64, 48));
    window->show();
    ASSERT_EQ(Send("window v handle " + std::to_string(window->Number())), TMciError::None);
    // With "wait" the command returns after playback, so the grab below sees the final frame and
    // needs no event loop of its own.
    ASSERT_EQ(Send("play v wait"), TMciError::None);
    const QImage image = window->grab().toImage();
    EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() / 2), QColor(0xC8, 0x64, 0x32));
}

TEST_F(VideoWindowTest, AChildWithACaptionDrawsItAboveTheVideo)
{
    QWidget page;
    page.resize(200, 200);
    TVideoWindow window(&page, "Caption", "c", ChildCaption, QRect(10, 10, 80, 60));
    // The requested rectangle is the outer one: the caption takes its height from the client area
    // instead of enlarging the child.
    EXPECT_EQ(window.geometry(), QRect(10, 10, 80, 60));
    const QRect client = window.ClientRect();
    EXPECT_GT(client.top(), 1);
    const QImage image = window.grab().toImage();
    EXPECT_EQ(image.pixelColor(image.width() - 4, client.top() / 2),
              window.palette().color(QPalette::Active, QPalette::Highlight));
}

TEST_F(VideoWindowTest, ClosingOneOfTwoWindowsKeepsTheOther)
{
    auto first = std::make_unique<TVideoWindow>(nullptr, "one", "a", Overlap, QRect(0, 0, 40, 40));
    auto second = std::make_unique<TVideoWindow>(nullptr, "two", "b", Overlap, QRect(0, 0, 40, 40));
    // The list runs from the newest window to the oldest.
    ASSERT_EQ(VideoWindowList(), (std::vector<TVideoWindow*>{second.get(), first.get()}));
    second.reset();
    EXPECT_EQ(VideoWindowList(), (std::vector<TVideoWindow*>{first.get()}));
    first.reset();
    EXPECT_TRUE(VideoWindowList().empty());
}

TEST_F(VideoWindowTest, OnlyRegisteredWindowsAndPaintersCanBeNamed)
{
    ASSERT_EQ(Send("open \"" + clipName_ + "\" alias v"), TMciError::None);
    EXPECT_EQ(Send("window v handle 99999"), TMciError::NoWindow);
    EXPECT_EQ(Send("update v paint hdc 99999"), TMciError::NoWindow);
    EXPECT_EQ(Send("window v handle -1"), TMciError::NoWindow);
}

}  // namespace
}  // namespace kestrando

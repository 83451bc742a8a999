/*
 * Opens the run's sound output on first use and provides a timed wait that keeps messages flowing.
 */
#include "media/sound_output.h"

#include <QTimer>

#include <chrono>
#include <cstdlib>
#include <string>

#include "interpreter/base/error_state.h"
#include "interpreter/base/exit_procedures.h"
#include "interpreter/host/console_service.h"

namespace kestrando {

namespace {

std::unique_ptr<TSoundOutput> OpenOutput()
{
    const char* seam = std::getenv("KESTRANDO_SOUND");
    // The value none means no output, other text names the recorder's log file, and unset or empty
    // selects the audio device.
    if (seam && std::string_view(seam) == "none")
        return nullptr;
    if (seam && *seam)
        return MakeSoundRecorder(seam);
    return MakeAudioDevice();
}

}  // namespace

void WaitPumping(uint32_t ms)
{
    using TClock = std::chrono::steady_clock;
    const auto deadline = TClock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        ConsoleKeyPressed();
        // Rounded up, so a fraction of a millisecond left still sets a timer instead of ending the
        // wait early.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - TClock::now());
        if (ErrorCode != 0 || left.count() <= 0)
            return;
        QTimer::singleShot(int(left.count()), [] {});
        ConsoleWaitForMessages();
    }
}

TSoundOutput* SoundOutput()
{
    static bool opened = false;
    static std::unique_ptr<TSoundOutput> output;
    if (!opened) {
        // Set before opening, so a failed attempt is not repeated, and after the exit procedure
        // has released the output it is not opened again.
        opened = true;
        output = OpenOutput();
        if (output)
            AddExitProc([] { output.reset(); });
    }
    return output.get();
}

}  // namespace kestrando

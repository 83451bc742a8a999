#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "interpreter/base/error_codes.h"
#include "interpreter/base/error_state.h"
#include "interpreter/host/console_service.h"
#include "media/midi_out.h"
#include "tests/media/pumping_console.h"

namespace kestrando {
namespace {

using test_support::TPumpingConsole;

std::vector<std::string> LogLines(const std::string& file)
{
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST(MidiOut, StopDuringANoteEndsTheWaitAndTheNoteStillEnds)
{
    QTemporaryDir folder;
    const std::string log = folder.filePath("sound.log").toStdString();
    setenv("KESTRANDO_SOUND", log.c_str(), 1);
    TPumpingConsole console;
    bool busyWhilePumping = false;
    console.onPump = [&] {
        busyWhilePumping = MidiBusy != 0;
        // Acts as the stop: the pending error is what ends the 750 wait early.
        ErrorCode = StopErrorCode;
    };
    InstallConsoleService(&console);
    ASSERT_TRUE(OpenMidiOut());
    PlayMidiNote(52, 750);
    CloseMidiOut();
    // The console is a local object, so it is taken out of service before it goes.
    InstallConsoleService(nullptr);
    EXPECT_EQ(ErrorCode, StopErrorCode);
    EXPECT_TRUE(busyWhilePumping);
    EXPECT_EQ(MidiBusy, 0);
    // Note 52 is 34 hex; status 90 starts it and 80 ends it, both with velocity 7F.
    EXPECT_EQ(LogLines(log), (std::vector<std::string>{"0 midi 90 34 7F", "0 midi 80 34 7F"}));
    ErrorCode = 0;
}

}  // namespace
}  // namespace kestrando

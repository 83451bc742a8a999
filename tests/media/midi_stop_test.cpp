#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "interpreter/base/error_codes.h"
#include "interpreter/base/error_state.h"
#include "interpreter/host/console_service.h"
#include "media/midi_out.h"

namespace kestrando {
namespace {

// A text window whose pump runs the test's action.
class TPumpingConsole final : public TConsoleService {
public:
    std::function<void()> onPump;

    uint16_t ReadKeyCode() override { return 255; }
    bool KeyPressed() override
    {
        if (onPump)
            onPump();
        return false;
    }
    void DropMouseRest() override { }
    void ClearText() override { }
    void GotoXY(int, int) override { }
    int WhereX() const override { return 1; }
    int WhereY() const override { return 1; }
    int Columns() const override { return 80; }
    int Rows() const override { return 25; }
    void SetTextAttr(uint8_t) override { }
    uint8_t GetTextAttr() const override { return 0; }
    void HighlightOn() override { }
    void HighlightOff() override { }
    void Write(std::string_view) override { }
    std::string ReadLine(std::size_t) override { return {}; }
    std::string ReadLineEditor(std::string_view, bool, bool) override { return {}; }
    void ClearTypeAhead() override { }
    void RestartInputLine() override { }
    bool LineEditorHasSelection() const override { return false; }
    std::string GetClipboardText(std::size_t) override { return {}; }
    bool PutClipboardText(std::string_view) override { return false; }
    void PumpMessages() override { }
    void WaitForMessages() override { }
};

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
        ErrorCode = StopErrorCode;
    };
    InstallConsoleService(&console);
    ASSERT_TRUE(OpenMidiOut());
    PlayMidiNote(52, 750);
    CloseMidiOut();
    InstallConsoleService(nullptr);
    EXPECT_EQ(ErrorCode, StopErrorCode);
    EXPECT_TRUE(busyWhilePumping);
    EXPECT_EQ(MidiBusy, 0);
    EXPECT_EQ(LogLines(log), (std::vector<std::string>{"0 midi 90 34 7F", "0 midi 80 34 7F"}));
    ErrorCode = 0;
}

}  // namespace
}  // namespace kestrando

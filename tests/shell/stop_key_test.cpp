/*
 * Checks what F12 and Ctrl+K do in a complete application run inside the test process. The fixture
 * builds the application object, the main window and the interpreter in that order, and tears them
 * down from the console link inwards. A key press is either queued on a timer before the code that
 * should meet it, or sent straight to the text window. The outcome is read from the global
 * ErrorCode or from the transcript of the dialog seam.
 */
#include "console/console_window.h"
#include "interpreter/base/error_state.h"
#include "interpreter/evaluator/error_report.h"
#include "interpreter/evaluator/evaluator.h"
#include "interpreter/heap/regions.h"
#include "interpreter/heap/roots.h"
#include "interpreter/reader/reader.h"
#include "interpreter/startup/interpreter_startup.h"
#include "shell/logo_application.h"
#include "shell/main_window.h"
#include "shell/startup.h"
#include "tests/shell/shell_test_support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>

#include <memory>

namespace kestrando {

namespace {

// The main window with its text window and a whole interpreter, in this process.
class StopKeyTest : public testing::Test {
protected:
    void SetUp() override
    {
        shell_test::EnsureApplication();
        application = TLogoApplication::Init("stop-key-test", "Kestrando", false);
        // A bare pointer to the object that the fixture owns, so TearDown clears it before that
        // object is destroyed.
        Application = application.get();
        window = TMainWindow::Init("Kestrando");
        ConnectConsoleWindow(window->TextWindow());
        ConnectHosts();
        window->show();
        ASSERT_TRUE(InitHeap());
        StartInterpreter();
        ErrorCode = 0;
    }

    void TearDown() override
    {
        // The console is detached while the text window still exists, and the window goes before
        // the application object.
        ConnectConsoleWindow(nullptr);
        window.reset();
        Application = nullptr;
        application.reset();
        RunState = 0;
    }

    // Returns at once; the press is sent when Qt next handles events after the delay. The text
    // window is the timer's context, so a press still waiting when that window dies is dropped.
    void PressF12Later(int ms)
    {
        QTimer::singleShot(ms, window->TextWindow(), [this] {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_F12, Qt::NoModifier);
            QCoreApplication::sendEvent(window->TextWindow(), &press);
        });
    }

    std::unique_ptr<TLogoApplication> application;
    std::unique_ptr<TMainWindow> window;
};

}  // namespace

TEST_F(StopKeyTest, F12StopsARunningLine)
{
    LocalRoot line = ParseText("repeat 100000000 [make \"x 1]");
    SetRunState(2);
    // Queued before RunList, which does not return until the line ends. The press can only arrive
    // if the running line lets Qt handle events, and the huge repeat count keeps it running well
    // past 50 ms.
    PressF12Later(50);
    RunList(line);
    EXPECT_EQ(ErrorCode, 25);
}

TEST_F(StopKeyTest, F12AtAnIdlePromptDoesNothing)
{
    SetRunState(1);
    PressF12Later(0);
    // Several rounds give the zero-delay timer its chance to fire before ErrorCode is read.
    for (int i = 0; i < 5; ++i)
        Application->PumpMessages();
    QCoreApplication::processEvents();
    EXPECT_EQ(ErrorCode, 0);
}

TEST_F(StopKeyTest, CtrlKOpensTheHistoryOfTypedLines)
{
    // Must exist before the key is sent, because it records the dialog that the shortcut opens.
    shell_test::TAutoDialogSeam seam;
    SetRunState(1);
    QApplication::setActiveWindow(window.get());
    window->TextWindow()->setFocus();
    QCoreApplication::processEvents();
    // Delivered as the window system does, so that the window's shortcuts see it.
    QTest::keyClick(window->TextWindow(), Qt::Key_K, Qt::ControlModifier);
    EXPECT_TRUE(seam.Transcript().startsWith("[dialog ")) << seam.Transcript().toStdString();
}

}  // namespace kestrando

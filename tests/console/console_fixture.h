/*
 * Gives console tests a real window on screen, fed through the same Qt events as a user's typing.
 * Posted keys wait in Qt's event queue until events are processed, and then become words in the
 * window's own queue, which DrainWords empties. The error code and host settings are global, so
 * they are reset before and after a test.
 */
#pragma once

#include "console/console_host.h"
#include "console/console_window.h"
#include "interpreter/base/error_state.h"
#include "tests/support/test_application.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace kestrando {

inline void TestApplication() { test_support::EnsureTestApplication(); }

// A shown text window connected as the program's one text window, with host settings the
// test can change.
class ConsoleFixture : public ::testing::Test {
public:
    void SetUp() override
    {
        TestApplication();
        ErrorCode = 0;
        ConsoleHost() = TConsoleHost{};
        // The callbacks read the fields when called, so a test can change a setting halfway. They
        // capture this, so TearDown must replace them before the fixture dies.
        ConsoleHost().runState = [this] { return runState; };
        ConsoleHost().functionKeys = [this] { return functionKeys; };
        ConsoleHost().beep = [this] { ++beeps; };
        QFont font(QStringLiteral("monospace"));
        font.setPixelSize(12);
        window = std::make_unique<TConsoleWindow>(nullptr, QStringLiteral("Text"), 6, font);
        window->resize(window->Columns() * window->CharWidth(), 6 * window->LineHeight());
        window->show();
        ConnectConsoleWindow(window.get());
        QCoreApplication::processEvents();
    }

    void TearDown() override
    {
        // Disconnected first, so that the program holds no pointer to a destroyed window.
        ConnectConsoleWindow(nullptr);
        window.reset();
        ConsoleHost() = TConsoleHost{};
        ErrorCode = 0;
    }

    void PostKey(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {})
    {
        QCoreApplication::postEvent(window.get(), new QKeyEvent(QEvent::KeyPress, key, modifiers, text));
    }

    void PostText(const std::string& text)
    {
        for (const char c : text) {
            // Qt numbers letter keys by their capitals: 'c' gives Key_A + 2, which is Key_C.
            const int key = (c >= 'a' && c <= 'z') ? Qt::Key_A + (c - 'a') : static_cast<unsigned char>(c);
            PostKey(key, Qt::NoModifier, QString(QLatin1Char(c)));
        }
    }

    std::vector<uint16_t> DrainWords()
    {
        QCoreApplication::processEvents();
        std::vector<uint16_t> words;
        // Asking first keeps ReadKey from waiting on an empty queue.
        while (window->KeyPressed())
            words.push_back(window->ReadKey());
        return words;
    }

    std::unique_ptr<TConsoleWindow> window;
    int runState = 1;
    int functionKeys = 1;
    int beeps = 0;
};

}  // namespace kestrando

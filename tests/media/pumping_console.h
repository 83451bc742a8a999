/*
 * Stands in for the console so that code which waits by pumping messages can be tested without a
 * window. Calls to PumpMessages or KeyPressed process pending Qt events and then run the test's
 * action, while the other members do nothing or return fixed values.
 */
#pragma once
// A text window stand-in whose pump runs the Qt event loop and then the test's action.

#include <QCoreApplication>

#include <functional>
#include <string>

#include "interpreter/host/console_service.h"

namespace kestrando {

namespace test_support {

class TPumpingConsole final : public TConsoleService {
public:
    // Runs after the events on each pump; it may stay empty.
    std::function<void()> onPump;

    uint16_t ReadKeyCode() override { return 255; }
    bool KeyPressed() override
    {
        // Pumping here lets loops that only poll the keyboard reach the action too; no key is ever
        // reported.
        PumpMessages();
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
    void PumpMessages() override
    {
        // Tests may run without an application object; the action must still run then.
        if (QCoreApplication::instance())
            QCoreApplication::processEvents();
        // Calling an empty std::function would throw.
        if (onPump)
            onPump();
    }
    void WaitForMessages() override
    {
        // Blocks until an event arrives and does not run onPump; without an application it returns
        // at once.
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
};

}  // namespace test_support

}  // namespace kestrando

/*
 * Keeps one shared table of callbacks and lets each Host function call its entry, or use a default
 * when the entry is empty.
 */
#include "console/console_host.h"

#include <QApplication>
#include <QEventLoop>

namespace kestrando {

TConsoleHost& ConsoleHost()
{
    // Built at the first call, so it can be filled in regardless of the order in which static
    // objects are initialised.
    static TConsoleHost host;
    return host;
}

int HostRunState() { return ConsoleHost().runState ? ConsoleHost().runState() : 1; }
int HostFunctionKeys() { return ConsoleHost().functionKeys ? ConsoleHost().functionKeys() : 1; }
bool HostSoundOn() { return ConsoleHost().soundOn ? ConsoleHost().soundOn() : true; }
void HostBeep()
{
    if (ConsoleHost().beep)
        ConsoleHost().beep();
    else
        QApplication::beep();
}

void HostPumpMessages()
{
    if (ConsoleHost().pumpMessages)
        ConsoleHost().pumpMessages();
    else
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void HostWaitMessages()
{
    if (ConsoleHost().waitMessages)
        ConsoleHost().waitMessages();
    else
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

}  // namespace kestrando

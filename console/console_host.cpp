#include "console/console_host.h"

#include <QApplication>

TConsoleHost& ConsoleHost() {
    static TConsoleHost host;
    return host;
}

int HostRunState() { return ConsoleHost().runState ? ConsoleHost().runState() : 1; }
int HostFunctionKeys() { return ConsoleHost().functionKeys ? ConsoleHost().functionKeys() : 1; }
bool HostSoundOn() { return ConsoleHost().soundOn ? ConsoleHost().soundOn() : true; }
void HostBeep() {
    if (ConsoleHost().beep)
        ConsoleHost().beep();
    else
        QApplication::beep();
}

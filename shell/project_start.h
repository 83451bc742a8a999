#pragma once
// A project named on the command line: loaded by the top-level loop after its first, empty pass,
// its startup run as the next line, then the end of the program unless it was told to stay.

#include <cstdint>

namespace kestrando {

// 1: the project named is opened for work, not run (switch L).
extern uint8_t OpenProjectSwitch;

// True while nothing may be read before the project is started or opened.
bool ProjectNotStartedYet();
// After a line ran: ends the program after the project's run unless it stays.
void AfterProjectLine();
// After every pass: ends a run-only program, or starts the project.
void AfterTopLevelPass();

}  // namespace kestrando

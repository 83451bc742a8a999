#pragma once

// The step dialog: with stepping on, each turtle move first shows what it
// is about to do and waits to go on, to stop, or to switch stepping off.

#include <cstdint>

namespace kestrando {

// Set from the stepping option whenever a line starts to run and when the
// option is set; the dialog's stepping-off button clears it for the run.
extern uint8_t SteppingActive;

// Makes forward, back, left and right ask first while stepping is active.
void InstallStepDialog();

}  // namespace kestrando

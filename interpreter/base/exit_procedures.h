#pragma once

#include <functional>

namespace kestrando {

// The chain of exit procedures: they run in reverse order of installation when the program
// ends through EndProgram.
void AddExitProc(std::function<void()> proc);

// Runs the exit procedures and ends the process with the exit code.
[[noreturn]] void EndProgram(int exitCode);

}  // namespace kestrando

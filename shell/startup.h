#pragma once

namespace kestrando {

// The program: the start-up of every part in its order, then the top-level loop.
[[noreturn]] void RunProgram(int argc, char** argv);

// Gives the text window and the reader the run state, the options and the application's pump.
void ConnectHosts();

}  // namespace kestrando

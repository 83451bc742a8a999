#pragma once

// The program: the start-up of every part in its order, then the top-level loop.
[[noreturn]] void RunProgram(int argc, char** argv);

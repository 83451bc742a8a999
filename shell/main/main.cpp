/*
 * Enters the program by handing the command line to RunProgram.
 */
#include "shell/startup.h"

int main(int argc, char** argv) { kestrando::RunProgram(argc, argv); }

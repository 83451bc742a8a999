/*
 * Keeps exit procedures in a list that EndProgram empties from the back.
 */
#include "interpreter/base/exit_procedures.h"

#include <cstdlib>
#include <vector>

namespace kestrando {

namespace {

std::vector<std::function<void()>>& ExitProcs()
{
    static std::vector<std::function<void()>> procs;
    return procs;
}

}  // namespace

void AddExitProc(std::function<void()> proc) { ExitProcs().push_back(std::move(proc)); }

void EndProgram(int exitCode)
{
    auto& procs = ExitProcs();
    while (!procs.empty()) {
        // Off the chain before it runs, so a procedure that calls EndProgram again goes on with
        // the rest.
        auto proc = std::move(procs.back());
        procs.pop_back();
        proc();
    }
    std::exit(exitCode);
}

}  // namespace kestrando

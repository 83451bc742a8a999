/*
 * Reports a broken invariant through a replaceable display, then calls std::exit(99) directly,
 * without going through EndProgram and its exit procedures.
 */
#include "interpreter/base/fatal_errors.h"

#include <cstdio>
#include <cstdlib>

namespace kestrando {

namespace {

void WriteInternalErrorToStderr(uint16_t code)
{
    std::fprintf(stderr, "internal error %u\n", static_cast<unsigned>(code));
    std::fflush(stderr);
}

}  // namespace

TInternalErrorDisplay InternalErrorDisplay = WriteInternalErrorToStderr;

void InternalError(uint16_t code)
{
    InternalErrorDisplay(code);
    std::exit(99);
}

}  // namespace kestrando

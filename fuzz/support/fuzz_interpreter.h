#pragma once
// The interpreter of a fuzz target: started once per process as the program starts it, over a
// text window that drops what is written and types the lines it is given.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

namespace kestrando {

// Starts the heap (1 MiB unless KESTRANDO_HEAP_BUDGET says otherwise) and the interpreter once;
// for an input of inputSize bytes the collector then runs at every allocation when the input is
// short (a young collection scans every symbol, which a long input would make slow), unless
// KESTRANDO_GC_STRESS=0.
void StartFuzzInterpreter(size_t inputSize);

// The text window types these lines (split at line feeds) at the next prompts, then empty lines.
void TypeLines(std::string_view text);

// Runs work with a recovery point armed and a fresh error state; answers the error it left.
// Work that runs Logo is stopped as the stop key stops it when it takes longer than a second.
uint16_t WithRecoveryPoint(const std::function<void()>& work);

// Primitives other than those of words, lists, numbers, variables, property lists and procedures
// give an error instead of running, so that lines run by a target touch no file, device or window
// and none of them ends the program.
void KeepPrimitivesInMemory();

}  // namespace kestrando

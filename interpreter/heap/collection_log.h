#pragma once
// The collection log: with KESTRANDO_GC_LOG=FILE, a line per collection,
// "KIND BYTES-KEPT MICROSECONDS", KIND young, older or full.

#include <chrono>
#include <cstddef>

namespace kestrando {

// Opens the file KESTRANDO_GC_LOG names, afresh, or none; closes an earlier one.
void OpenCollectionLog();

bool CollectionLogOpen();

void LogCollection(const char* kind, size_t kept, std::chrono::steady_clock::time_point start);

}  // namespace kestrando

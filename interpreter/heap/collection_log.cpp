/*
 * Writes a line for each collection reported to it while a log file is open, and does nothing
 * otherwise.
 */
#include "interpreter/heap/collection_log.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace kestrando {

namespace {

struct TFileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// The open log, or none.
std::unique_ptr<std::FILE, TFileCloser> Log;

}  // namespace

void OpenCollectionLog()
{
    // Closes the old log before opening the new one, which may be the same file.
    Log.reset();
    const char* name = std::getenv("KESTRANDO_GC_LOG");
    if (name != nullptr && *name != '\0')
        Log.reset(std::fopen(name, "w"));
}

bool CollectionLogOpen() { return Log != nullptr; }

void LogCollection(const char* kind, size_t kept, std::chrono::steady_clock::time_point start)
{
    if (!Log)
        return;
    const auto took = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    std::fprintf(Log.get(), "%s %zu %lld\n", kind, kept, static_cast<long long>(took.count()));
    // Flushed at once, so that the line survives if the program ends abruptly.
    std::fflush(Log.get());
}

}  // namespace kestrando

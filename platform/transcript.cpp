/*
 * Appends text to the file named by an environment variable, through one record of the open file
 * and of whether the last write ended a line. Each call fetches that record anew, so the variable
 * may change while the program runs.
 */
#include "platform/transcript.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace kestrando {

namespace {

// unique_ptr skips the deleter for a null pointer, so fclose never gets one.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

struct Transcript {
    std::string name;
    std::unique_ptr<std::FILE, FileCloser> file;
    bool atLineStart = true;
};

// The transcript of the file named now; a changed name opens the new file.
Transcript& TheTranscript()
{
    static Transcript transcript;
    const char* env = std::getenv("KESTRANDO_TRANSCRIPT");
    const std::string_view name = env ? env : "";
    if (name != transcript.name) {
        // The name is kept even if opening fails, so a failed file is not tried again until the
        // name changes.
        transcript.name = name;
        transcript.file.reset(name.empty() ? nullptr : std::fopen(transcript.name.c_str(), "ab"));
        transcript.atLineStart = true;
    }
    return transcript;
}

}  // namespace

bool TranscriptEnabled() { return TheTranscript().file != nullptr; }

void WriteTranscript(std::string_view utf8)
{
    Transcript& t = TheTranscript();
    if (!t.file || utf8.empty())
        return;
    std::fwrite(utf8.data(), 1, utf8.size(), t.file.get());
    std::fflush(t.file.get());
    t.atLineStart = utf8.back() == '\n';
}

void WriteTranscriptLine(std::string_view utf8)
{
    // After "ab", writing the line "cd" leaves "ab\ncd\n".
    if (!TheTranscript().atLineStart)
        WriteTranscript("\n");
    WriteTranscript(utf8);
    WriteTranscript("\n");
}

}  // namespace kestrando

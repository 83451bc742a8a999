#pragma once

#include <string>
#include <vector>

namespace kestrando {

// Runs the real kestrando headless: the lines are typed at the prompt one by one, and the
// text window's transcript is read back.
struct TSessionResult {
    int ExitCode = -1;
    bool TimedOut = false;
    std::string Transcript;  // UTF-8, "\n" line ends
    std::vector<std::string> Lines() const;
    std::vector<std::string> SoundLog;  // the recorder's events, with RecordSound
    std::string SoundPcm;               // the recorded sound as a WAV file
};

struct TSessionOptions {
    std::vector<std::string> Arguments;                      // command-line arguments
    std::vector<std::pair<std::string, std::string>> Files;  // name in the program folder, content
    std::vector<std::pair<std::string, std::string>> Environment;
    bool AnswerDialogs = true;  // KESTRANDO_DIALOGS=auto
    bool RecordSound = false;   // KESTRANDO_SOUND=FILE in the program folder; else none
    std::string Home;           // the program folder, kept afterwards; empty: a temporary one
    // Built extension modules (file names in the build's modules folder): they and a copy of the
    // program go into the program folder, and the copy runs, so that it loads them.
    std::vector<std::string> Modules;
    int TimeoutMs = 30000;
};

TSessionResult RunSession(const std::vector<std::string>& typed, const TSessionOptions& options = {});

// True when every expected line stands in lines, in that order (other lines may come between).
bool ContainsInOrder(const std::vector<std::string>& lines, const std::vector<std::string>& expected);

}  // namespace kestrando

#pragma once

// The test transcript: when KESTRANDO_TRANSCRIPT names a file, text is
// appended to it as UTF-8 with "\n" line ends. Nothing happens otherwise.

#include <string_view>

namespace kestrando {

// True when a transcript file is named.
bool TranscriptEnabled();

// Appends UTF-8 text as it stands.
void WriteTranscript(std::string_view utf8);

// Appends one line of UTF-8 text, on a line of its own: a new line first
// when the transcript does not end at a line start.
void WriteTranscriptLine(std::string_view utf8);

}  // namespace kestrando

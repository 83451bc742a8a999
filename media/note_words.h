#pragma once

#include <string_view>

namespace kestrando {

// Interprets one word of the note language and sounds it: a note or rest, or a change of
// octave, tempo, length or instrument, a reset, or a wave. A malformed word is error 2818; the
// settings it changed before that stay. Messages are pumped first, so Stop ends a tune.
void PlayNoteWord(std::string_view text);

}  // namespace kestrando

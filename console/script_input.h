#pragma once

// The test seam KESTRANDO_SCRIPT: the lines of the named file are typed at the prompt one by
// one; when they are used up the program ends with exit code 0. Lines beginning "@@" are
// directives (windows/script_directives.h).

namespace kestrando {

// Called when the line editor waits for input with nothing typed ahead: runs the directives
// that come next, then types the next script line with its Enter, or ends the program when
// none is left. Does nothing without a script or while input waits.
void FeedScriptLine();
// Called while a window other than the prompt waits for the user (an item editor that a
// procedure waits on): runs the directives that come next, and ends the program when the
// script is used up. A plain line is left for the prompt.
void FeedScriptDirectives();

}  // namespace kestrando

#pragma once

// The test seam KESTRANDO_SCRIPT: the lines of the named file are typed at the prompt one by
// one; when they are used up the program ends with exit code 0.

namespace kestrando {

// Called when the line editor starts waiting for a line with nothing typed ahead: types the
// next script line with its Enter, or ends the program when none is left. Does nothing
// without a script.
void FeedScriptLine();

}  // namespace kestrando

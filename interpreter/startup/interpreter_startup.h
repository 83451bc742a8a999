#pragma once

namespace kestrando {

// After the heap exists: the words, the names of the primitives in the word tree, the error
// state, the reader, the options and the text input and output, and every primitive
// dispatcher of the interpreter registered.
// Run by StartInterpreter before the primitive names are entered; the shell loads the extension
// modules here.
extern void (*LoadExtensionsHook)();

void StartInterpreter();

}  // namespace kestrando

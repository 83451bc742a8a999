#pragma once
// The text input and output primitives and their redirections: printto into
// a file, the clipboard or a box turtle; readfrom from a file, the clipboard
// or a variable.

#include <cstdint>
#include <string>
#include <string_view>

#include "interpreter/base/heap_value.h"

namespace kestrando {

class TTextFileSource;
class TTextFileSink;

// Where print and its sisters write: 0 the text window, 1 PrintToFile, 2 a
// box turtle (the next output starts a line), 3 a box turtle after type.
extern uint8_t PrintToMode;
// The box turtle printto named (at most 16 characters).
extern std::string PrintToName;
// The variable readfrom reads (at most 16 characters).
extern std::string ReadFromName;
// The variable's line being read, 0xFFFF when all is read; the items of it
// readword delivered, 0xFFFF after an empty line.
extern uint16_t ReadLineIndex;
extern uint16_t ReadWordIndex;
constexpr uint16_t AllRead = 0xFFFF;

constexpr uint16_t VersionNumber = 11048;
// "1.1.048", made by InitTextIO.
extern std::string VersionText;

// Turtles as the box printing needs them, filled in by the graphics side.
// Unset, no turtle exists.
struct TBoxTurtleHooks {
    // A turtle of that name exists and shows a box.
    bool (*IsBoxTurtle)(std::string_view name) = nullptr;
    // The turtle of that name becomes a box that shows the variable of its
    // name; false when no such turtle exists.
    bool (*ShowVariableInBox)(std::string_view name) = nullptr;
};
extern TBoxTurtleHooks BoxTurtleHooks;

// readlistdialog (87) and messagebox (297), run by the dialogs.
extern TValue (*TextDialogPrimitives)(uint16_t code, uint8_t count);

// Unit start: both redirections off, PendingReadWords nil, VersionText made.
void InitTextIO();
// Start-up, once, after the heap, the reader and the console: clears the
// output channel and the load state, prints the banner; false when the
// buffers cannot be had.
bool AllocTextBuffers();
// Clears the text window and writes the banner with the version; Prompt "? ".
void PrintBanner();
const char* GetVersionText();

// printto [] then readfrom [] (erall).
void EndRedirection();
// Algorithm of the print primitives over count inputs on the value stack.
void PrintInputs(uint8_t count, bool showForm, bool newLine);

// Runs codes 69 to 89, 91 and 297.
TValue TextIODispatcher(uint16_t code, uint8_t count);
// Registers TextIODispatcher in the dispatch table.
void InstallTextIOPrimitives();

// The files of the redirections while they are open (nullptr otherwise).
TTextFileSource* ReadFromSourceFile();
TTextFileSink* PrintToSinkFile();

}  // namespace kestrando

#pragma once
// Where the printer's characters go: the output channel byte, the character
// budget and column, the capture string and the two large text buffers.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kestrando {

// Receives Windows-1252 text for a destination outside the interpreter. A
// sink never touches the Logo heap; one that cannot write ends the program
// itself.
struct TTextSink {
    virtual ~TTextSink() = default;
    virtual void Write(std::string_view text) = 0;
};

// The standard output text: the text window. It starts bound to the console
// service (ConsoleWrite); the start-up or a test may bind another sink.
extern TTextSink* StandardOutputText;
// The file or clipboard text that printto opened; used for destination 0
// while PrintToActive is 1.
extern TTextSink* PrintToFile;
// The text device that fills an editor (destination 2).
extern TTextSink* EditorTextFile;
// PrintToMode while a print primitive runs, 0 otherwise.
extern uint8_t PrintToActive;

// Destination in the low three bits, the manner in the others.
extern uint8_t OutputChannel;
constexpr uint8_t ChannelDestination = 0x07;
constexpr uint8_t ChannelReadable = 0x02;   // escapes are written
constexpr uint8_t ChannelLayout = 0x08;     // continuation lines as read
constexpr uint8_t ChannelNoTilde = 0x10;    // wrapping writes no tilde
constexpr uint8_t ChannelPrintline = 0x20;  // each item on its own line

// Destinations (the low three bits of OutputChannel).
constexpr uint8_t DestinationText = 0;       // text window or printto file
constexpr uint8_t DestinationCapture = 1;    // PrintBuffer; 3 readable
constexpr uint8_t DestinationEditor = 2;     // EditorTextFile
constexpr uint8_t DestinationSavedLine = 4;  // SavedLineBuffer; 6 and 7 too
constexpr uint8_t DestinationDialog = 5;     // DialogTextBuffer

// 0 = no limit; otherwise the characters still allowed plus one.
extern uint16_t PrintBudget;
// Column after which the printer wraps; 0 = never.
extern uint16_t PrintWidth;
// Characters written since the last carriage return or line feed.
extern uint16_t PrintColumn;

constexpr size_t PrintBufferLimit = 255;
// Destinations 1 and 3; characters beyond the limit are lost.
extern std::string PrintBuffer;

// The two large buffers: 10001 bytes, at most 9999 characters stored;
// further characters overwrite the last place.
constexpr size_t TextBufferSize = 10001;
constexpr size_t TextBufferLimit = 9999;
extern char DialogTextBuffer[TextBufferSize];
extern uint16_t DialogTextLength;
extern char SavedLineBuffer[TextBufferSize];
extern uint16_t SavedLineLength;

// One character to the selected destination, within the budget.
void PutOutputChar(uint8_t c);
void PutOutputString(std::string_view s);
// Every character up to a zero.
void PutOutputCString(const char* p);

// Destination 1, an empty PrintBuffer, no wrapping.
void BeginPrintCapture();
// The captured text (a full buffer shortened to 254 characters); selects
// destination 0 again.
std::string EndPrintCapture();

}  // namespace kestrando

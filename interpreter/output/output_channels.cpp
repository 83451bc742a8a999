/*
 * Carries single characters from the printer to the destination in the low three bits of
 * OutputChannel. PutOutputChar is the gate: it applies the budget, passes the character on and
 * keeps PrintColumn, and the string functions go through it. A capture is begun, filled by
 * printing and then ended, which also changes the selected channel.
 */
#include "interpreter/output/output_channels.h"

#include "interpreter/host/console_service.h"

namespace kestrando {

namespace {

struct TConsoleSink final : TTextSink {
    void Write(std::string_view text) override { ConsoleWrite(text); }
};

TConsoleSink ConsoleSink;

// length stops at 9999; from then on each new character replaces the one at index 9998, so the
// array is not overrun.
void StoreInTextBuffer(char* buffer, uint16_t& length, char c)
{
    if (length < TextBufferLimit)
        buffer[length++] = c;
    else
        buffer[TextBufferLimit - 1] = c;
}

void WriteToDestination(char c)
{
    switch (OutputChannel & ChannelDestination) {
    case 0: {
        TTextSink* sink = PrintToActive == 1 && PrintToFile ? PrintToFile : StandardOutputText;
        if (sink)
            sink->Write(std::string_view(&c, 1));
        break;
    }
    case 1:
    case 3:
        if (PrintBuffer.size() < PrintBufferLimit)
            PrintBuffer.push_back(c);
        break;
    case 2:
        if (EditorTextFile)
            EditorTextFile->Write(std::string_view(&c, 1));
        break;
    case 5:
        StoreInTextBuffer(DialogTextBuffer, DialogTextLength, c);
        break;
    default:
        StoreInTextBuffer(SavedLineBuffer, SavedLineLength, c);
        break;
    }
}

}  // namespace

TTextSink* StandardOutputText = &ConsoleSink;
TTextSink* PrintToFile = nullptr;
TTextSink* EditorTextFile = nullptr;
uint8_t PrintToActive = 0;

uint8_t OutputChannel = 0;
uint16_t PrintBudget = 0;
uint16_t PrintWidth = 0;
uint16_t PrintColumn = 0;

std::string PrintBuffer;
char DialogTextBuffer[TextBufferSize];
uint16_t DialogTextLength = 0;
char SavedLineBuffer[TextBufferSize];
uint16_t SavedLineLength = 0;

void PutOutputChar(uint8_t c)
{
    // 1 means used up and stays so: a budget of 4 lets three characters out while falling to 1.
    // Dropped characters do not move the column either.
    if (PrintBudget == 1)
        return;
    if (PrintBudget != 0)
        --PrintBudget;
    WriteToDestination(static_cast<char>(c));
    if (c == '\r' || c == '\n')
        PrintColumn = 0;
    else
        ++PrintColumn;
}

void PutOutputString(std::string_view s)
{
    for (char c : s)
        PutOutputChar(static_cast<uint8_t>(c));
}

void PutOutputCString(const char* p)
{
    for (; *p; ++p)
        PutOutputChar(static_cast<uint8_t>(*p));
}

void BeginPrintCapture()
{
    OutputChannel = DestinationCapture;
    PrintBuffer.clear();
    PrintWidth = 0;
}

std::string EndPrintCapture()
{
    // 255 characters mean the text may have been cut off. A caller that must know has to look at
    // PrintBuffer before this call, as DatumToCommandText does.
    if (PrintBuffer.size() >= PrintBufferLimit)
        PrintBuffer.resize(PrintBufferLimit - 1);
    // The channel from before the capture is not restored; a caller that needs it saves it, and
    // PrintWidth too.
    OutputChannel = DestinationText;
    return PrintBuffer;
}

}  // namespace kestrando

#include "interpreter/output/command_text.h"

#include "interpreter/base/error_state.h"
#include "interpreter/output/output_channels.h"
#include "interpreter/output/printer.h"

namespace kestrando {

std::string DatumToCommandText(TValue value)
{
    const uint8_t channel = OutputChannel;
    const uint16_t width = PrintWidth;
    BeginPrintCapture();
    // One character beyond the limit is enough to tell it was passed.
    PrintBudget = uint16_t(CommandTextLimit + 2);
    PrintValue(value, false);
    const bool tooLong = PrintBuffer.size() > CommandTextLimit;
    std::string text = EndPrintCapture();
    OutputChannel = channel;
    PrintWidth = width;
    if (tooLong) {
        SetError(TextTooLong, value);
        return {};
    }
    return text;
}

}  // namespace kestrando

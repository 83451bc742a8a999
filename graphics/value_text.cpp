/*
 * Prints the value into a capture with PrintBudget one above the limit, since zero means
 * unlimited, then cuts the text to budget.
 */
#include "graphics/value_text.h"

#include "interpreter/output/output_channels.h"
#include "interpreter/output/printer.h"

namespace kestrando {

std::string FormatValueText(TValue value, uint16_t budget)
{
    BeginPrintCapture();
    PrintBudget = uint16_t(budget + 1);
    PrintValue(value, false);
    PrintBudget = 0;
    std::string text = EndPrintCapture();
    if (text.size() > budget)
        text.resize(budget);
    return text;
}

}  // namespace kestrando
